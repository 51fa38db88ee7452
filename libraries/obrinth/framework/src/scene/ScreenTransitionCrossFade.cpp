/*
 * Blends the old screen and a new image with two alphas derived from the manager's master alpha.
 * TransitionBegin has to run first, because DoIt draws the old screen from the copy made there.
 * TransitionEnded then undoes the alphas left on the shared canvases.
 */
#include "scene/ScreenTransitionCrossFade.h"

#include "scene/AnimationManager.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "foundation/Rectangle.h"

ScreenTransitionCrossFade::ScreenTransitionCrossFade(AnimationManager* manager, Image* image, int ms,
                                                     CueListener* listener)
    : ScreenTransition(manager, image, ms, listener)
{}

void ScreenTransitionCrossFade::TransitionBegin()
{
    if (!_manager)
        return;
    const int alpha = _manager->GetMasterAlpha();
    Canvas* fresh = _image ? _image->GetCanvas() : nullptr;
    // The two alphas add up to 255: at a master alpha of 200 the new picture gets 55.
    if (fresh)
        fresh->SetAlpha(255 - alpha);
    Canvas* layer = _manager->GetFadeCanvas();
    Canvas* paint = _manager->GetPaintCanvas();
    if (layer && paint && paint->GetSurface() && layer->GetSurface()) {
        const Rectangle all(0, 0, Sint16(_manager->GetDimension().GetW()),
                            Sint16(_manager->GetDimension().GetH()));
        // The old screen is copied as data: the blended picture would carry
        // the paint surface's own alpha settings into the layer.
        layer->SetClipRect(nullptr);
        Canvas_SimpleRawBlitter(layer, 0, 0, paint, 0, 0, all.w, all.h);
        layer->SetAlpha(alpha);
    }
    // With the delete flag set this deletes the old background; DoIt can do without it, as it
    // draws the old screen from the layer.
    SetBackgroundImage(_image);
}

void ScreenTransitionCrossFade::DoIt(Canvas* canvas, Rectangle* rect)
{
    if (!_manager || !canvas || !rect)
        return;
    const int alpha = _manager->GetMasterAlpha();
    Canvas* layer = _manager->GetFadeCanvas();
    Canvas* fresh = _image ? _image->GetCanvas() : nullptr;
    if (layer)
        layer->SetAlpha(alpha);
    if (fresh)
        fresh->SetAlpha(255 - alpha);
    const Rectangle saved = canvas->GetClipRect();
    canvas->SetClipRect(*rect);
    const Rectangle all(0, 0, Sint16(_manager->GetDimension().GetW()),
                        Sint16(_manager->GetDimension().GetH()));
    // The clip set above keeps this full-size fill inside the rectangle. Black underneath stops
    // the canvas's earlier contents from showing through the two partly transparent pictures.
    canvas->FillRect(all, Color(0, 0, 0, 255));
    if (layer)
        canvas->Blit(*rect, *layer, *rect);
    if (fresh)
        canvas->Blit(*rect, *fresh, *rect);
    canvas->SetClipRect(saved);
}

void ScreenTransitionCrossFade::TransitionEnded()
{
    if (!_manager)
        return;
    _manager->SetMasterAlpha(255);
    Canvas* layer = _manager->GetFadeCanvas();
    if (layer) {
        layer->Clear(Color(0, 0, 0, 255));
        layer->SetAlpha(0);
    }
    Canvas* paint = _manager->GetPaintCanvas();
    if (paint)
        paint->SetAlpha(255);
    // The new picture was blended at a falling alpha; as the background it
    // is drawn whole again.
    Canvas* fresh = _image ? _image->GetCanvas() : nullptr;
    if (fresh)
        fresh->SetAlpha(255);
    // Comes after the alphas are restored, so that the scene is repainted at full strength.
    _manager->RepaintAll(false);
}
