#pragma once
// The cue codes that sprites, the animation manager and the mixer channels
// send to a CueListener. A cue code travels as a plain int; these names only
// make the senders and receivers readable. The numbers are stored in scripts
// and must not change.

enum CueCode : int {
    kCueMoveEnded = 1,         // a timed move ended; member = the sprite
    kCueTimeCue = 2,           // a time cue armed by the sprite fell due
    kCueBlinkEnded = 3,        // blinking ended
    kCueScaleEnded = 4,        // a timed scale ended
    kCueRotationEnded = 5,     // a timed rotation ended
    kCueAlphaFadeEnded = 6,    // an alpha fade of a sprite ended
    kCueScreenFadeOpaque = 7,  // a screen fade ended at alpha 255; member = null
    kCueScreenFadeClear = 8,   // a screen fade ended at alpha 0; member = null
    kCueScreenFadePartial = 9, // a screen fade ended at any other alpha; member = null
    kCueDropAccepted = 10,     // a dragged sprite was dropped on an accepting receiver
    kCueSoundFinished = 11,    // a sound finished; text form of Cue with the sound's name
    kCueFrameCycleEnded = 12,  // a frame cycle of an image sprite ended
    kCueScript = 13            // a script cue point (CuePoint) or its done state 999 (Cue)
};
