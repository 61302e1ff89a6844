// tt_fuzz_seeds: writes the fuzz targets' starting corpora, made from the game's own data and
// records, small enough that mutations stay fast:
//   record/  records written by p_Save (defaults, random contents, extreme values, damaged ones)
//   text/    those records plus short texts in every encoding the text loader tells apart
//   wav/     sound effects from the data folder, their data cut short, one with a LIST chunk
//   ogg/     short pieces of the music track, re-encoded mono and stereo
//   png/     small pictures from the data folder and crops of one in every channel count
//   tt_fuzz_seeds OUT_DIR DATA_DIR
// Depends on: game (c_MyApp, p_Save), host/headless.h, audio/sound_data.h,
// graphics/image_file.h, tests/common (files, game start-up), tests/audio/ogg_writer.h
// (libvorbisenc), tools/png/png_write.h.
//
// Sections: files - records and texts - sounds - pictures - main
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "audio/sound_data.h"
#include "game/myapp.h"
#include "graphics/image_file.h"
#include "host/headless.h"
#include "tests/audio/ogg_writer.h"
#include "tests/common/files.h"
#include "tests/common/game_boot.h"
#include "tools/png/png_write.h"

namespace {

// ================================================================ files

using Bytes = std::string;

using testfs::ReadFile;

void WriteFile(const std::string& path, const Bytes& bytes) {
    if (!testfs::WriteFile(path, bytes)) {
        fprintf(stderr, "tt_fuzz_seeds: cannot write %s\n", path.c_str());
        exit(1);
    }
}

// Files under `dir` (recursively) whose names end in `ext`, sorted.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& ext) {
    std::vector<std::string> out;
    for (const std::string& rel : testfs::ListFiles(dir)) {
        if (rel.size() > ext.size() && rel.compare(rel.size() - ext.size(), ext.size(), ext) == 0)
            out.push_back(dir + "/" + rel);
    }
    return out;
}

Bytes Le32(uint32_t v) {
    return Bytes{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

uint32_t ReadLe32(const Bytes& b, size_t at) {
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// ================================================================ records and texts

// The game object on the windowless host, in a scratch directory (removed at exit) so p_Save
// has a place to write.
c_MyApp* BootGame() {
    testfs::EnterProcessScratchDir();
    new KoHeadlessGame();
    return testgame::CreateGame();
}

Bytes SaveRecord(c_MyApp* app) {
    app->p_Save();
    return ReadFile(".vesperstate");
}

// Settings, badges and scores: 0 defaults, 1..3 random, 4 extreme values.
void FillRecord(c_MyApp* app, int variant) {
    std::mt19937 random(variant);
    auto pick = [&](int kind) -> int {
        if (kind == 0) return 0;
        if (kind == 4) return (random() & 1) ? INT_MAX : INT_MIN;
        return int(random() % 100000);
    };
    for (int i = 0; i < 25; ++i) app->m_Settings[i] = pick(variant);
    app->m_Settings[5] = 1;
    for (int i = 0; i < 256; ++i) app->m_Badges[i] = variant != 0 && (random() & 1);
    for (int i = 0; i < 150; ++i) app->m_HighScores[i] = pick(variant);
}

std::vector<Bytes> MakeRecords() {
    c_MyApp* app = BootGame();
    std::vector<Bytes> records;
    for (int variant = 0; variant <= 4; ++variant) {
        FillRecord(app, variant);
        records.push_back(SaveRecord(app));
    }
    Bytes damaged = records[1];
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == '7' ? '8' : '7';
    records.push_back(damaged);
    records.push_back(records[2].substr(0, records[2].size() / 3));  // cut inside the badges
    return records;
}

std::vector<Bytes> MakeTexts() {
    return {
        Bytes("\xEF\xBB\xBFhi"),
        Bytes("\xFF\xFEh\0i\0", 6),
        Bytes("\xFE\xFF\0h\0i", 6),
        Bytes("\xC3\xA9 caf\xC3\xA9 \xE2\x82\xAC 3|4|"),
        Bytes("\xE9"
              "A"),
        Bytes("\xEF\xBB\xBF\xF0\x9F\x98\x80"),
    };
}

// ================================================================ sounds

// The effect with its data chunk cut to at most `keep` bytes, and optionally a LIST chunk and
// two spare fmt bytes in front of it. Empty when the file is not the plain layout.
Bytes CutWav(const Bytes& wav, uint32_t keep, bool extras) {
    if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(12, 4, "fmt ") != 0) return Bytes();
    uint32_t fmtSize = ReadLe32(wav, 16);
    size_t at = 20 + fmtSize;
    while (at + 8 <= wav.size() && wav.compare(at, 4, "data") != 0) at += 8 + ReadLe32(wav, at + 4);
    if (at + 8 > wav.size()) return Bytes();
    uint32_t dataSize = std::min<uint32_t>(ReadLe32(wav, at + 4), keep);
    Bytes fmt = wav.substr(20, fmtSize);
    if (extras) fmt += Bytes(2, '\0');
    Bytes body = "WAVEfmt " + Le32(uint32_t(fmt.size())) + fmt;
    if (extras) body += "LIST" + Le32(9) + "INFOtest!";
    body += "data" + Le32(dataSize) + wav.substr(at + 8, dataSize);
    return "RIFF" + Le32(uint32_t(body.size())) + body;
}

std::vector<Bytes> MakeWavs(const std::string& data) {
    std::vector<std::string> files = ListFiles(data + "/sfx", ".wav");
    std::vector<Bytes> seeds;
    for (size_t i = 0; i < files.size() && i < 4; ++i) {
        Bytes wav = ReadFile(files[i]);
        Bytes cut = CutWav(wav, 600, i == 1);
        if (!cut.empty()) seeds.push_back(cut);
        if (i == 0) seeds.push_back(CutWav(wav, 2, false));
    }
    return seeds;
}

// A tenth of a second of the music, from half a second in, as mono and as stereo files.
std::vector<Bytes> MakeOggs(const std::string& data, const std::string& scratch) {
    int length = 0, channels = 0, format = 0, hertz = 0;
    std::string music = data + "/sfx/Zavezoviv.ogg";
    unsigned char* pcm = ko_audio_LoadAudioPath(music.c_str(), &length, &channels, &format, &hertz);
    std::vector<Bytes> seeds;
    if (!pcm) return seeds;
    const short* samples = reinterpret_cast<const short*>(pcm);
    int from = std::min(length, hertz / 2), count = std::min(length - from, hertz / 10);
    for (int out = 1; out <= 2; ++out) {
        std::vector<float> piece;
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < out; ++c)
                piece.push_back(samples[(from + i) * channels + (c % channels)] / 32768.0f);
        }
        std::string path = scratch + "/piece.ogg";
        if (WriteOggFile(path, piece, out, hertz)) seeds.push_back(ReadFile(path));
    }
    free(pcm);
    return seeds;
}

// ================================================================ pictures

// The smallest pictures of the data folder, and 12 x 10 crops of the first one that decodes,
// in grey, grey and alpha, RGB and RGBA.
std::vector<Bytes> MakePngs(const std::string& data) {
    std::vector<std::string> files = ListFiles(data, ".png");
    std::vector<Bytes> all;
    for (const std::string& f : files) all.push_back(ReadFile(f));
    std::sort(all.begin(), all.end(), [](const Bytes& a, const Bytes& b) { return a.size() < b.size(); });
    std::vector<Bytes> seeds(all.begin(), all.begin() + std::min<size_t>(all.size(), 4));
    for (const Bytes& png : all) {
        FILE* f = fmemopen(const_cast<char*>(png.data()), png.size(), "rb");
        int w = 0, h = 0, d = 0;
        unsigned char* pixels = f ? koDecodeImageFile(f, &w, &h, &d) : nullptr;
        if (f) fclose(f);
        if (!pixels || w < 12 || h < 10) {
            free(pixels);
            continue;
        }
        for (int channels = 1; channels <= 4; ++channels) {
            std::vector<unsigned char> crop;
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 12; ++x) {
                    const unsigned char* p = pixels + (size_t(y) * w + x) * d;
                    for (int c = 0; c < channels; ++c) crop.push_back(p[std::min(c, d - 1)]);
                }
            }
            seeds.push_back(pngwrite::Encode(12, 10, channels, crop.data()));
        }
        free(pixels);
        break;
    }
    return seeds;
}

// ================================================================ main

void WriteCorpus(const std::string& dir, const std::vector<Bytes>& seeds) {
    mkdir(dir.c_str(), 0755);
    for (size_t i = 0; i < seeds.size(); ++i) {
        char name[32];
        snprintf(name, sizeof name, "/seed%02zu", i);
        WriteFile(dir + name, seeds[i]);
    }
    printf("%-40s %zu seeds\n", dir.c_str(), seeds.size());
}

std::string Absolute(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out = real;
    free(real);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: tt_fuzz_seeds OUT_DIR DATA_DIR\n");
        return 2;
    }
    mkdir(argv[1], 0755);
    std::string out = Absolute(argv[1]), data = Absolute(argv[2]);
    WriteCorpus(out + "/wav", MakeWavs(data));
    WriteCorpus(out + "/ogg", MakeOggs(data, out));
    remove((out + "/piece.ogg").c_str());
    WriteCorpus(out + "/png", MakePngs(data));
    std::vector<Bytes> records = MakeRecords();  // moves into a scratch directory
    WriteCorpus(out + "/record", records);
    std::vector<Bytes> texts = MakeTexts();
    texts.insert(texts.end(), records.begin(), records.end());
    WriteCorpus(out + "/text", texts);
    return 0;
}
