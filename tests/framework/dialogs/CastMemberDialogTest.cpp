// The dialog as the scene sees it: attaching through the scene, closing at
// once or after a fade-out, and closing on a press outside.

#include "framework/scene/SceneTestSupport.h"

#include "dialogs/DialogItem.h"
#include "media/Image.h"

using scenetest::InputTicks;
using scenetest::RecordingAttachListener;
using scenetest::SceneTest;
using scenetest::TestDialog;

using Log = std::vector<std::string>;

// Covers the fixed traits of a dialog and its construction with no scene. The missing scene is no
// error when the dialog is made; it shows only when AttachDialog returns false.
TEST_F(SceneTest, DialogIsAnUnpausableSpriteOfKindSix)
{
    TestDialog dialog(&_scene, 12, 10, 10, 50, 50);
    EXPECT_EQ(dialog.GetClassMemberType(), 6);
    EXPECT_TRUE(dialog.IsADialog());
    EXPECT_FALSE(dialog.Pauseable());
    EXPECT_EQ(dialog.GetID(), 12);
    EXPECT_TRUE(dialog.AllowInput());
    TestDialog homeless(nullptr, 13, 0, 0, 5, 5);
    EXPECT_FALSE(homeless.AttachDialog(false)) << "no scene to attach to";
}

TEST_F(SceneTest, DialogWithoutFadeOutDetachesInsideDetachDialog)
{
    RecordingAttachListener listener;
    _scene.SetDialogAttachListener(&listener);
    TestDialog dialog(&_scene, 3, 10, 10, 50, 50);
    // With a fade-out time of 0 the whole detach runs inside the DetachDialog call, so the checks
    // follow without any Animate.
    dialog.SetFadeOutTime(0);
    ASSERT_TRUE(dialog.AttachDialog(false));
    dialog.DetachDialog();
    EXPECT_EQ(_scene.GetDialog(), nullptr);
    EXPECT_EQ(dialog.log, Log{"detach"});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(listener.log, (Log{"attached 3", "detached 3"}));
    EXPECT_FALSE(dialog.AllowInput()) << "a closing dialog refuses input";
    EXPECT_TRUE(dialog.IsDetaching());
    EXPECT_TRUE(_scene.Contains(&dialog)) << "it stays in its scene";
    // The scene belongs to the fixture and outlives this local listener, so the pointer is cleared
    // before the listener goes.
    _scene.SetDialogAttachListener(nullptr);
}

TEST_F(SceneTest, DialogWithFadeOutDetachesAndLeavesWhenTheFadeEnds)
{
    RecordingAttachListener listener;
    _scene.SetDialogAttachListener(&listener);
    TestDialog dialog(&_scene, 4, 10, 10, 50, 50);
    dialog.SetFadeOutTime(300);
    ASSERT_TRUE(dialog.AttachDialog(false));
    // Puts the scene's clock at 1000, from where the fade of 300 ms is counted.
    _scene.Animate(1000, false, 0);
    dialog.DetachDialog();
    EXPECT_TRUE(dialog.IsFadingToDetach());
    EXPECT_EQ(_scene.GetDialog(), &dialog) << "still up while it fades";
    dialog.FadeIn(255, 100, nullptr); // ignored while closing

    struct Step {
        unsigned int now;
        bool attached;
    };
    // The steps straddle the end of the fade: 1000 + 300 = 1300, so the dialog is up at 1299 and
    // gone at 1300.
    for (const Step& s : {Step{1150, true}, Step{1299, true}, Step{1300, false}}) {
        _scene.Animate(s.now, false, 0);
        EXPECT_EQ(_scene.GetDialog() == &dialog, s.attached) << s.now;
    }
    EXPECT_EQ(dialog.GetAlpha(), 0);
    EXPECT_EQ(listener.log, (Log{"attached 4", "detached 4"}));
    // This differs from the close without a fade, after which the scene still contains the dialog.
    EXPECT_FALSE(_scene.Contains(&dialog)) << "it left its scene";
    _scene.EndAnimationCycle();
    _scene.SetDialogAttachListener(nullptr);
}

TEST_F(SceneTest, OutsidePressClosesOnlyADialogDisposedThatWay)
{
    // Disposal on an outside press works as the Esc key: through the Esc item.
    Canvas strip(40, 10);
    Image picture(&strip);
    for (bool dispose : {false, true}) {
        TestDialog dialog(&_scene, 5, 100, 100, 50, 50);
        dialog.SetEscKeyItem(dialog.AddButton(&picture, 0, 0, 2, 2));
        dialog.SetFadeOutTime(0);
        dialog.DisposeOnMouseDownOutside(dispose);
        ASSERT_TRUE(dialog.AttachDialog(false));
        InputTicks() += 400;
        // The dialog covers 100 to 149 on both axes, so 10,10 lies outside it.
        _scene.MouseDown(10, 10, 1);
        _scene.MouseUp(10, 10, 1);
        EXPECT_EQ(_scene.GetDialog() == nullptr, dispose);
        // When dispose is false the dialog is still attached here. It must be closed and taken out
        // of the scene before this local object ends and the next pass attaches its own.
        _scene.ForceDialogsDispose(false);
        dialog.SetCast(nullptr);
        _scene.EndAnimationCycle();
    }
}
