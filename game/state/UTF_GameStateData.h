#pragma once
// A holder without content that the game state makes and deletes with its
// other holders; nothing else uses it.

class UTF_GameStateData {
public:
    UTF_GameStateData() = default;
    virtual ~UTF_GameStateData() = default;
    UTF_GameStateData(const UTF_GameStateData&) = delete;
    UTF_GameStateData& operator=(const UTF_GameStateData&) = delete;
};
