#pragma once
// The id of the developer's way past a screen: a button click carrying it
// ends the match-3 level at once, as the play-through tests use it.

namespace screenstub {

constexpr int kStubButtonId = 9001;

} // namespace screenstub
