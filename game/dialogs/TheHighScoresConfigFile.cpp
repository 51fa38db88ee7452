// TheHighScoresConfigFile: reading, entering, writing and clearing scores.

#include "dialogs/TheHighScoresConfigFile.h"

#include "app/Framework.h"
#include "dialogs/HighScoresLayout.h"
#include "foundation/MultiType.h"
#include "foundation/PlayerName.h"
#include "platform/Platform.h"

namespace {

// Keeps a fixed-length table of high scores in memory and mirrors it to the scores file, along
// with a best score per player. Construction fills the table with empty rows and reads the file
// over them. A new score is ranked against the rows in memory, pushes the last one out and is
// written back at once.
const char* const kGames = "games";
const char* const kLayoutPath = "cfg/dhighscores.cfg";

std::string RowKey(const char* prefix, int row)
{
    return prefix + std::to_string(row);
}

std::string BestKey(const std::string& name)
{
    // The underscore keeps players apart from rows: a player named 1 gets sc_1, while row 1 uses
    // sc1.
    return "sc_" + name;
}

} // namespace

TheHighScoresConfigFile::TheHighScoresConfigFile(Framework* app)
    : ConfigFile(platform::GetApplicationSupportFolder() + "scores.cfg", ScrambledUserFile()),
      _layout(nullptr)
{
    _classLabel = "TheHighScoresConfigFile";
    SetName("TheHighScoresConfigFile");
    {
        ConfigFile layout(kLayoutPath);
        layout.AllowFlushes(false);
        _layout = new HighScoresLayout(layout, false, app ? app->GetSWPixelFormat() : nullptr);
    }
    // The rows must exist before the read, which fills those present and adds none.
    for (int i = 0; i < kRows; ++i)
        AddEmptyScore();
    ReadHighGameScores();
}

TheHighScoresConfigFile::~TheHighScoresConfigFile()
{
    for (HighGameScore* row : _rows)
        delete row;
    delete _layout;
}

DialogAttributes* TheHighScoresConfigFile::GetSkin() const
{
    return _layout->GetSkin();
}

void TheHighScoresConfigFile::AddEmptyScore()
{
    _rows.push_back(new HighGameScore());
}

int TheHighScoresConfigFile::ReadNumber(const std::string& key) const
{
    return MultiType::ToInt(Value(kGames, key, "0"));
}

void TheHighScoresConfigFile::ReadHighGameScores()
{
    for (size_t i = 0; i < _rows.size(); ++i) {
        const int row = int(i) + 1;
        _rows[i]->score = ReadNumber(RowKey("sc", row));
        // A missing name reads as empty and is accepted without a log line; a missing score reads
        // as 0.
        std::string name = PlayerName::Normalised(Value(kGames, RowKey("pl", row), "").Text());
        if (!name.empty() && !PlayerName::IsValid(name)) {
            DebugOut(-1, "scores.cfg: the name of row %d is not a valid player name; read as empty", row);
            name.clear();
        }
        _rows[i]->name = name;
    }
}

bool TheHighScoresConfigFile::WriteHighGameScores()
{
    for (int i = 0; i < kRows && i < int(_rows.size()); ++i) {
        Write(kGames, RowKey("sc", i + 1), _rows[i]->score);
        Write(kGames, RowKey("pl", i + 1), _rows[i]->name);
    }
    return Flush();
}

int TheHighScoresConfigFile::CheckGameScore(int score, std::string name)
{
    name = PlayerName::Normalised(name);
    if (!PlayerName::IsValid(name)) {
        DebugOut(-1, "a score of %d was not entered: the player name is not valid", score);
        return kNoRank;
    }
    const int count = int(_rows.size());
    int rank = count + 1;
    // Climbs from the bottom past every row the score equals or beats, so a tie ranks above the
    // older entry. With rows 500, 300, 100 and a score of 300, rank goes 4, 3, 2 and stops at 500.
    for (int i = count - 1; i >= 0 && score >= _rows[i]->score; --i)
        --rank;
    if (rank > count)
        return kNoRank;

    HighGameScore* entry = new HighGameScore();
    entry->score = score;
    entry->name = name;
    _rows.insert(_rows.begin() + (rank - 1), entry);
    // The rank is at most the old row count, so the last row is an old one, never the new entry,
    // and the table keeps its length.
    delete _rows.back();
    _rows.pop_back();

    // A score can enter the table yet be below the player's best, which then stays as it is.
    if (score >= GetYourHighGameScore(name))
        Write(kGames, BestKey(name), score);
    WriteHighGameScores();
    return rank;
}

void TheHighScoresConfigFile::ClearHighGameScores()
{
    for (int i = 0; i < kRows && i < int(_rows.size()); ++i) {
        Write(kGames, RowKey("sc", i + 1), 0);
        Write(kGames, RowKey("pl", i + 1), "");
        // The names come from the rows in memory, which still hold the old table; rereading before
        // this loop would lose them. Only players listed in the table have their best score reset.
        Write(kGames, BestKey(_rows[i]->name), 0);
    }
    Flush();
    ReadHighGameScores();
}

int TheHighScoresConfigFile::GetYourHighGameScore(const std::string& shown) const
{
    const std::string name = PlayerName::Normalised(shown);
    if (!PlayerName::IsValid(name))
        return 0;
    return ReadNumber(BestKey(name));
}
