#pragma once
// The saved state of the cut-scene: nothing to keep. The game state makes
// and deletes it with its other holders so that every screen has one.

class Cutscene_GameStateData {
public:
    Cutscene_GameStateData() = default;
    virtual ~Cutscene_GameStateData() = default;
    Cutscene_GameStateData(const Cutscene_GameStateData&) = delete;
    Cutscene_GameStateData& operator=(const Cutscene_GameStateData&) = delete;
};
