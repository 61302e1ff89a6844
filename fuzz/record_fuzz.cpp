// Fuzz target: reading the saved record (c_MyApp::p_Load through ko_app_LoadState), with the
// input as the state file in a scratch working directory. Whatever the file holds, loading
// leaves settings that pass the repairs, and what was loaded, saved again with p_Save, loads
// back unchanged with every section's checksum valid.
// Depends on: host/headless.h, host/data.h, game/myapp.h, game/globals.h, tests/common (files,
// game start-up), fuzz_input.h.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "game/globals.h"
#include "game/myapp.h"
#include "host/data.h"
#include "host/headless.h"
#include "tests/common/files.h"
#include "tests/common/game_boot.h"

namespace {

// The windowless host, saving the record in the state file's byte form but without the
// temporary file and the syncs that make a real save durable (and slow).
class FuzzHost : public KoHeadlessGame {
   public:
    int SaveState(String state) override {
        std::string bytes = ko_host_EncodeStateText(state);
        FILE* f = fopen(ko_host_StateFile, "wb");
        if (!f) return -1;
        bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return fclose(f) == 0 && written ? 0 : -2;
    }
};

c_MyApp* app = nullptr;

struct Snapshot {
    std::vector<int> settings, badges, scores;  // scores: the best and recent lists, 0..59
    bool operator==(const Snapshot& o) const {
        return settings == o.settings && badges == o.badges && scores == o.scores;
    }
};

Snapshot Take() {
    Snapshot s;
    for (int i = 0; i < 25; ++i) s.settings.push_back(app->m_Settings[i]);
    for (int i = 0; i < 256; ++i) s.badges.push_back(app->m_Badges[i] ? 1 : 0);
    for (int i = 0; i < 60; ++i) s.scores.push_back(app->m_HighScores[i]);
    return s;
}

// Every field the record covers set to `value` (badges to its lowest bit), settings slot 5 to 1.
void Fill(int value) {
    for (int i = 0; i < 25; ++i) app->m_Settings[i] = value;
    app->m_Settings[5] = 1;
    for (int i = 0; i < 256; ++i) app->m_Badges[i] = (value & 1) != 0;
    for (int i = 0; i < 150; ++i) app->m_HighScores[i] = value;
}

void WriteStateFile(const uint8_t* data, size_t size) {
    if (!testfs::WriteFile(".vesperstate", std::string(reinterpret_cast<const char*>(data), size))) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    testfs::EnterProcessScratchDir();
    if (!freopen("/dev/null", "w", stdout)) abort();  // the section reports
    new FuzzHost();
    app = testgame::CreateGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteStateFile(data, size);
    Fill(0);
    app->p_Load();

    FUZZ_CHECK(app->m_Settings[10] >= 64 && app->m_Settings[11] >= 64 && app->m_Settings[12] >= 8);
    FUZZ_CHECK(app->m_Settings[14] == 1 && overscan == 0.0f);
    Snapshot loaded = Take();

    app->p_Save();
    std::string record = testfs::ReadFile(".vesperstate");
    size_t bars = 0;
    for (char ch : record) bars += ch == '|';
    FUZZ_CHECK(bars == 203 && !record.empty() && record.back() == '|');

    Fill(12345);
    app->p_Load();
    FUZZ_CHECK(Take() == loaded);
    // Everything this input allocated is freed before the next, so the fuzzer's per-input
    // leak check only runs when memory really was lost.
    gc_collect_full();
    return 0;
}
