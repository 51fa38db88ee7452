// SoakPlayer: the choice of actions and the events each one is made of. An
// action's events are queued with their own delays (a press held 20 to 150
// ms, a drag in steps, keys 40 to 120 ms apart) and pushed as they fall due,
// so that a pass of the main loop sees them spread the way a hand spreads
// them. Pushed events do not move SDL's own pointer: every press comes after
// a motion to its place.

#include "SoakPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The share of each action, in parts of the whole, by what is in front:
// goal, target, anywhere, drag, key, word, wander, focus, odd button. The
// window's close box is drawn apart, at its own rare rate.
struct Shares {
    // Indexed by the Action enum from kGoal to kOddButton, so the order of the numbers is the
    // order of the enum. The size 9 equals kClose, the bound of the loops in Choose: an action
    // added before kClose needs a longer array and a number in each table. A row need not add up
    // to 100, as Choose sums it.
    int parts[9];
};
// A dialog in front: its items first, then the keys that close it.
const Shares kDialogShares = {{45, 0, 10, 3, 22, 4, 6, 1, 3}};
const Shares kDialogWithTextShares = {{35, 0, 8, 2, 15, 30, 5, 1, 3}};
const Shares kMenuShares = {{35, 25, 10, 4, 8, 3, 10, 1, 3}};
const Shares kSearchShares = {{40, 20, 14, 4, 5, 1, 10, 1, 3}};
const Shares kMatch3Shares = {{52, 10, 10, 8, 4, 1, 9, 1, 3}};
const Shares kBoardShares = {{45, 16, 10, 6, 5, 1, 10, 1, 3}};
const Shares kMapShares = {{35, 30, 10, 4, 7, 1, 9, 1, 3}};
// No goal share, because Goal has no branch for other screens and would return false. A share of 0
// is never drawn: pick is at least 1 when it gets there and subtracting 0 leaves it so.
const Shares kOtherShares = {{0, 40, 24, 4, 12, 2, 12, 1, 3}};
// The window's close box: about one action in 1500, some ten minutes of play.
const int kCloseOneIn = 1500;
// The menu's Quit button among the sprites to click, in percent of actions
// that would have it.
const int kQuitButtonPercent = 10;

// The dialog is tested before the screen, since it takes the input whatever screen lies under it.
const Shares& SharesFor(const SoakView& view)
{
    if (!view.dialog.empty())
        return view.textInput ? kDialogWithTextShares : kDialogShares;
    if (view.screen == "menu")
        return kMenuShares;
    if (view.screen == "search")
        return kSearchShares;
    if (view.screen == "match3")
        return kMatch3Shares;
    if (view.screen == "board")
        return kBoardShares;
    if (view.screen == "map")
        return kMapShares;
    return kOtherShares;
}

const char* const kLetters = "abcdefghijklmnopqrstuvwxyz";

} // namespace

// The fallback to 800 by 600 keeps both sizes positive. RandomPoint and the clamps in MoveTo and
// Press need a range from 0 to size - 1 that is not empty.
SoakPlayer::SoakPlayer(unsigned seed, int width, int height, std::FILE* log)
    : _random(seed), _width(width > 0 ? width : 800), _height(height > 0 ? height : 600), _log(log)
{}

// Needs low <= high; the distribution is undefined otherwise, which is why lists are checked for
// emptiness before an index is drawn. Every draw takes from the one _random that Random() also
// hands out, so an added, dropped or reordered draw changes all that follows for the same seed.
int SoakPlayer::Uniform(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(_random);
}

bool SoakPlayer::Chance(int percent)
{
    return Uniform(1, 100) <= percent;
}

void SoakPlayer::RandomPoint(int& x, int& y)
{
    x = Uniform(0, _width - 1);
    y = Uniform(0, _height - 1);
}

// The first call starts the clock of the log and allows a plan at once. Until then Ready stays
// false, so Push has to come before the first Plan.
void SoakPlayer::Push(Uint32 now)
{
    if (!_started) {
        _started = true;
        _startTicks = now;
        _nextPlan = now;
    }
    // The signed difference keeps the order right when the 32-bit ticks wrap: with due 0xFFFFFFFB
    // and now 5 it is 10, so the event is due. Looking at the front is enough, because At queues
    // events in rising order of due time.
    while (!_pending.empty() && static_cast<Sint32>(now - _pending.front().due) >= 0) {
        SDL_Event event = _pending.front().event;
        _pending.pop_front();
        SDL_PushEvent(&event);
    }
}

bool SoakPlayer::Ready(Uint32 now) const
{
    return _started && _pending.empty() && static_cast<Sint32>(now - _nextPlan) >= 0;
}

// A weighted draw: pick runs from 1 to the sum of the shares, and the first action whose share
// brings it to 0 or below wins. With kDialogShares the sum is 94; a pick of 50 goes to 5 after the
// goal's 45, stays 5 after the target's 0, and falls to -5 at the 10 of kAnywhere.
SoakPlayer::Action SoakPlayer::Choose(const SoakView& view)
{
    if (Uniform(1, kCloseOneIn) == 1)
        return kClose;
    const Shares& shares = SharesFor(view);
    int total = 0;
    for (int k = 0; k < kClose; ++k)
        total += shares.parts[k];
    int pick = Uniform(1, total);
    for (int k = 0; k < kClose; ++k) {
        pick -= shares.parts[k];
        if (pick <= 0)
            return static_cast<Action>(k);
    }
    return kAnywhere;
}

void SoakPlayer::Plan(Uint32 now, long frame, const SoakView& view)
{
    // The action's events are laid out from now on. Call this only when Ready says so: with events
    // still pending, the new ones could fall due before those ahead of them in the queue.
    _cursor = now;
    std::string what;
    Action action = Choose(view);
    // Goal queues nothing when it returns false, so the target click that replaces it starts from
    // a clean cursor.
    if (action == kGoal && !Goal(view, what))
        action = kTarget;
    // The menu's Quit ends the run at once: it is passed over most times.
    std::vector<const SoakTarget*> any;
    for (const SoakTarget& target : view.targets)
        if (target.kind != SoakTarget::kQuitButton || Chance(kQuitButtonPercent))
            any.push_back(&target);
    // Guards the index draws below, which need at least one target. The list can be empty even on
    // a screen with a Quit button, when that button was its only target and was passed over.
    if ((action == kTarget || action == kDrag) && any.empty())
        action = kAnywhere;

    int x = 0;
    int y = 0;
    switch (action) {
    case kGoal:
        break;
    case kTarget: {
        const SoakTarget* target = any[static_cast<size_t>(Uniform(0, static_cast<int>(any.size()) - 1))];
        Click(target->x, target->y);
        what = "click " + target->label;
        // The second press falls 30 to 60 ms after the first release: the 20 ms that end a click,
        // then the 10 to 40 between motion and press.
        if (Chance(8)) {
            Click(target->x, target->y);
            what += " twice";
        }
        break;
    }
    case kAnywhere:
        RandomPoint(x, y);
        Click(x, y);
        what = "click anywhere";
        break;
    case kDrag: {
        const SoakTarget* from = any[static_cast<size_t>(Uniform(0, static_cast<int>(any.size()) - 1))];
        RandomPoint(x, y);
        Drag(from->x, from->y, x, y);
        what = "drag " + from->label + " away";
        break;
    }
    case kKey:
        what = "key " + AnyKey();
        break;
    case kType:
        Word();
        what = "type a word";
        break;
    case kWander: {
        const int steps = Uniform(3, 12);
        for (int k = 0; k < steps; ++k) {
            RandomPoint(x, y);
            MoveTo(x, y);
            _cursor += static_cast<Uint32>(Uniform(10, 80));
        }
        what = "wander";
        break;
    }
    // One event object serves for both, as At stores a copy. The delay of the return moves _cursor
    // too, so the pause before the next action counts from the moment focus is back.
    case kFocus: {
        SDL_Event event = {};
        event.type = SDL_ACTIVEEVENT;
        event.active.gain = 0;
        event.active.state = SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
        At(0, event);
        event.active.gain = 1;
        At(static_cast<Uint32>(Uniform(100, 3000)), event);
        what = "focus lost and back";
        break;
    }
    case kOddButton: {
        RandomPoint(x, y);
        // SDL 1.2 reports the wheel as buttons, so a turn is an ordinary press and release. Two of
        // the three draws are wheel turns.
        const int kind = Uniform(0, 2);
        const Uint8 button = kind == 0   ? SDL_BUTTON_RIGHT
                             : kind == 1 ? SDL_BUTTON_WHEELUP
                                         : SDL_BUTTON_WHEELDOWN;
        Click(x, y, button);
        what = kind == 0 ? "right click" : "wheel";
        break;
    }
    // Choose never returns kActionCount; it shares this case only so that the switch names every
    // enumerator.
    case kClose:
    case kActionCount: {
        SDL_Event event = {};
        event.type = SDL_QUIT;
        At(0, event);
        what = "close the window";
        break;
    }
    }
    ++_actions;
    // Written when the action is planned, before its events are pushed. The last line of a log may
    // therefore name an action that was only partly played.
    Note(now, frame, view, what);
    // A quick player thinks a tenth to half a second between actions, and
    // now and then stops to look for a few seconds (clocks run, balloons and
    // hints come up meanwhile).
    Uint32 pause = static_cast<Uint32>(Uniform(60, 500));
    if (Chance(2))
        pause = static_cast<Uint32>(Uniform(2000, 8000));
    // The pause counts from the end of the action's events, not from now, so a long drag or word
    // does not eat it up.
    _nextPlan = _cursor + pause;
}

bool SoakPlayer::Goal(const SoakView& view, std::string& what)
{
    // A random target of the kind, or null when the view has none.
    auto pick = [&](SoakTarget::Kind kind) -> const SoakTarget* {
        std::vector<const SoakTarget*> found = view.OfKind(kind);
        return found.empty() ? nullptr
                             : found[static_cast<size_t>(Uniform(0, static_cast<int>(found.size()) - 1))];
    };
    if (!view.dialog.empty()) {
        // Its buttons first: they are what moves a player on.
        const SoakTarget* item = Chance(60) ? pick(SoakTarget::kDialogButton) : nullptr;
        // With both kinds on offer a button is clicked 80 times in 100: 60 from the first draw and
        // half of the remaining 40. The next step catches a dialog that has items but no buttons.
        if (!item)
            item = pick(Chance(50) ? SoakTarget::kDialogItem : SoakTarget::kDialogButton);
        if (!item)
            item = pick(SoakTarget::kDialogItem);
        if (!item)
            return false;
        Click(item->x, item->y);
        what = "click " + item->label + " of dialog " + view.dialog;
        return true;
    }
    if (view.screen == "menu") {
        const SoakTarget* play = pick(SoakTarget::kPlayButton);
        if (!play)
            return false;
        Click(play->x, play->y);
        what = "click Play";
        return true;
    }
    if (view.screen == "search") {
        const SoakTarget* clue = pick(SoakTarget::kClue);
        if (!clue)
            return false;
        Click(clue->x, clue->y);
        what = "click a " + clue->label;
        return true;
    }
    if (view.screen == "map") {
        // Mostly where the map points, the jewel board first: the story
        // goes on from there.
        std::vector<const SoakTarget*> marked;
        std::vector<const SoakTarget*> puzzles;
        // A location that is both marked and a puzzle goes into both lists.
        for (const SoakTarget* target : view.OfKind(SoakTarget::kLocation)) {
            if (target->marked)
                marked.push_back(target);
            if (target->puzzle)
                puzzles.push_back(target);
        }
        auto one = [&](const std::vector<const SoakTarget*>& among) {
            return among[static_cast<size_t>(Uniform(0, static_cast<int>(among.size()) - 1))];
        };
        // The emptiness tests must stay ahead of the draws, since one() cannot take an empty list.
        // With both lists filled, 45% go to a puzzle, 33% (60% of the other 55) to a marked
        // location and 22% to any location.
        const SoakTarget* location = !puzzles.empty() && Chance(45)  ? one(puzzles)
                                     : !marked.empty() && Chance(60) ? one(marked)
                                                                     : pick(SoakTarget::kLocation);
        if (!location)
            return false;
        Click(location->x, location->y);
        what = "click " + location->label +
               (location->puzzle   ? " (its board)"
                : location->marked ? " (marked)"
                                   : "");
        return true;
    }
    if (view.screen == "match3") {
        const SoakTarget* jewel = pick(SoakTarget::kJewel);
        if (!jewel)
            return false;
        static const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        const int* step = steps[Uniform(0, 3)];
        // The step may lead off the grid: from row 0, {-1, 0} asks for row -1. Without a jewel
        // there the goal fails and Plan clicks some target instead.
        const SoakTarget* other = view.JewelAt(jewel->row + step[0], jewel->column + step[1]);
        if (!other)
            return false;
        if (Chance(25)) {
            Drag(jewel->x, jewel->y, other->x, other->y);
            what = "drag a jewel onto its neighbour";
        } else {
            Click(jewel->x, jewel->y);
            _cursor += static_cast<Uint32>(Uniform(80, 300));
            Click(other->x, other->y);
            what = "swap two jewels";
        }
        return true;
    }
    if (view.screen == "board") {
        const SoakTarget* jewel = pick(SoakTarget::kBoardJewel);
        const SoakTarget* square = pick(SoakTarget::kBoardSquare);
        if (!jewel || !square)
            return false;
        if (Chance(20)) {
            Click(jewel->x, jewel->y);
            what = "click a board jewel";
        } else {
            Drag(jewel->x, jewel->y, square->x, square->y);
            what = "drag a board jewel onto a " + square->label;
        }
        return true;
    }
    return false;
}

// Delays add up: each moves _cursor for good, and the next event falls at or after this one. Push
// relies on that order.
void SoakPlayer::At(Uint32 delay, const SDL_Event& event)
{
    _cursor += delay;
    _pending.push_back(Pending{_cursor, event});
}

// held is the mask of buttons down during the motion, which a drag sets. The clamp comes before
// the cast, as -3 would turn into 65533 in a Uint16.
void SoakPlayer::MoveTo(int x, int y, Uint8 held)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = held;
    event.motion.x = static_cast<Uint16>(std::max(0, std::min(x, _width - 1)));
    event.motion.y = static_cast<Uint16>(std::max(0, std::min(y, _height - 1)));
    At(0, event);
}

void SoakPlayer::Press(Uint8 button, bool down, int x, int y)
{
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(std::max(0, std::min(x, _width - 1)));
    event.button.y = static_cast<Uint16>(std::max(0, std::min(y, _height - 1)));
    At(0, event);
}

// Takes 50 to 210 ms in all. The last 20 keep whatever is queued next from falling on the same
// tick as the release.
void SoakPlayer::Click(int x, int y, Uint8 button)
{
    MoveTo(x, y);
    _cursor += static_cast<Uint32>(Uniform(10, 40));
    Press(button, true, x, y);
    _cursor += static_cast<Uint32>(Uniform(20, 150));
    Press(button, false, x, y);
    _cursor += 20;
}

void SoakPlayer::Drag(int fromX, int fromY, int toX, int toY)
{
    MoveTo(fromX, fromY);
    _cursor += static_cast<Uint32>(Uniform(10, 40));
    Press(SDL_BUTTON_LEFT, true, fromX, fromY);
    const int steps = Uniform(4, 14);
    // Counting from 1 to steps makes the last motion land exactly on the goal. Multiplying before
    // dividing keeps the steps even: from 0 to 10 in 4 steps gives 2, 5, 7, 10.
    for (int k = 1; k <= steps; ++k) {
        _cursor += static_cast<Uint32>(Uniform(10, 40));
        MoveTo(fromX + (toX - fromX) * k / steps, fromY + (toY - fromY) * k / steps,
               SDL_BUTTON(SDL_BUTTON_LEFT));
    }
    _cursor += static_cast<Uint32>(Uniform(10, 80));
    Press(SDL_BUTTON_LEFT, false, toX, toY);
    _cursor += 20;
}

// The key is held 30 to 100 ms and followed by a gap of 10 to 40. Shift appears only in mod, with
// no key event of its own. The release carries no character, as SDL 1.2 gives one only with the
// press.
void SoakPlayer::Key(SDLKey key, Uint16 unicode, SDLMod mod)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.keysym.unicode = unicode;
    At(0, event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.unicode = 0;
    At(static_cast<Uint32>(Uniform(30, 100)), event);
    _cursor += static_cast<Uint32>(Uniform(10, 40));
}

// Queues the key and returns its name for the log. The limits are cumulative, so each key's share
// is the distance from the one before: Space has 8 in 100 (51 to 58), and letters take the last
// 25.
std::string SoakPlayer::AnyKey()
{
    const int pick = Uniform(1, 100);
    if (pick <= 25) {
        Key(SDLK_ESCAPE, 27);
        return "Escape";
    }
    if (pick <= 50) {
        Key(SDLK_RETURN, '\r');
        return "Return";
    }
    if (pick <= 58) {
        Key(SDLK_SPACE, ' ');
        return "Space";
    }
    if (pick <= 63) {
        Key(SDLK_BACKSPACE, '\b');
        return "Backspace";
    }
    if (pick <= 65) {
        Key(SDLK_TAB, '\t');
        return "Tab";
    }
    if (pick <= 70) {
        static const SDLKey arrows[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
        Key(arrows[Uniform(0, 3)], 0);
        return "an arrow";
    }
    if (pick <= 75) {
        const int digit = Uniform(0, 9);
        Key(static_cast<SDLKey>(SDLK_0 + digit), static_cast<Uint16>('0' + digit));
        return std::to_string(digit);
    }
    const char letter = kLetters[Uniform(0, 25)];
    const bool upper = Chance(20);
    // The key symbol stays the lower-case letter, since SDL names letter keys that way; only
    // unicode and mod show the capital. The name returned for the log is lower-case too.
    Key(static_cast<SDLKey>(letter), static_cast<Uint16>(upper ? letter - 'a' + 'A' : letter),
        upper ? KMOD_LSHIFT : KMOD_NONE);
    return std::string(1, letter);
}

// A name as a player types one: letters mostly, now and then a digit, a
// blank or an underscore, sometimes too long, then Return most of the time.
void SoakPlayer::Word()
{
    const int length = Chance(10) ? Uniform(13, 20) : Uniform(1, 10);
    for (int k = 0; k < length; ++k) {
        const int pick = Uniform(1, 100);
        // A letter is drawn first and then replaced in 12 cases of 100: 6 digits, 4 blanks, 2
        // underscores.
        char c = kLetters[Uniform(0, 25)];
        if (pick <= 6)
            c = static_cast<char>('0' + Uniform(0, 9));
        else if (pick <= 10)
            c = ' ';
        else if (pick <= 12)
            c = '_';
        // Only letters can be capitals: the first character always when it is one, later ones one
        // time in ten.
        const bool upper = c >= 'a' && c <= 'z' && (k == 0 || Chance(10));
        const SDLKey key = c == '_' ? SDLK_UNDERSCORE : static_cast<SDLKey>(c);
        Key(key, static_cast<Uint16>(upper ? c - 'a' + 'A' : c), upper || c == '_' ? KMOD_LSHIFT : KMOD_NONE);
    }
    if (Chance(80))
        Key(SDLK_RETURN, '\r');
}

void SoakPlayer::Note(Uint32 now, long frame, const SoakView& view, const std::string& what)
{
    if (!_log)
        return;
    // The screen with the shell's state: what a press does can hang on it.
    const std::string where = view.screen + "/" + std::to_string(view.shellState);
    std::fprintf(_log, "%8.3f s  frame %-7ld %-12s%s %s\n", (now - _startTicks) / 1000.0, frame,
                 where.c_str(), view.dialog.empty() ? "" : (" dialog " + view.dialog).c_str(), what.c_str());
    // Flushed line by line, so that the lines are not lost in the stdio buffer if the process
    // dies.
    std::fflush(_log);
}
