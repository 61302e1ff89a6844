// main.cpp: tt_datagen, the generator of Tumbletop's whole data folder. Paints every picture,
// synthesizes every sound and composes the music, all from this source code, and writes them
// deterministically (the same bytes on every run).
//   tt_datagen DATA_DIR [--contact FILE.png] [--icon FILE.png]
// Depends on every other file of tools/datagen.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "tools/datagen/audio_out.h"
#include "tools/datagen/contact.h"
#include "tools/datagen/png_out.h"
#include "tools/datagen/sheets.h"
#include "tools/datagen/sounds.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Options {
    std::string data_dir, contact, icon;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--contact") && i + 1 < argc)
            o.contact = argv[++i];
        else if (!std::strcmp(argv[i], "--icon") && i + 1 < argc)
            o.icon = argv[++i];
        else if (argv[i][0] != '-' && o.data_dir.empty())
            o.data_dir = argv[i];
        else
            return false;
    }
    return !o.data_dir.empty();
}

bool Fail(const std::string& what) {
    std::fprintf(stderr, "tt_datagen: cannot write %s\n", what.c_str());
    return false;
}

bool WritePictures(const Options& o) {
    auto sheets = datagen::AllSheets();
    bool ok = true;
    for (auto& s : sheets)
        if (!datagen::WriteSheet(o.data_dir, s)) ok = Fail(s.stem);
    if (!o.contact.empty() && !datagen::WritePng(o.contact, datagen::ContactSheet(sheets)))
        ok = Fail(o.contact);
    if (!o.icon.empty() && !datagen::WritePng(o.icon, datagen::DesktopIcon())) ok = Fail(o.icon);
    return ok;
}

bool WriteSounds(const Options& o) {
    bool ok = true;
    for (auto& e : datagen::BuildEffects()) {
        char name[32];
        std::snprintf(name, sizeof name, "/sfx/%03d.wav", e.number);
        if (!datagen::WriteWav(o.data_dir + name, e.mix)) ok = Fail(name);
    }
    return ok;
}

bool WriteMusic(const Options& o) {
    std::string path = o.data_dir + "/sfx/" + datagen::kTuneName + ".ogg";
    return datagen::WriteOgg(path, datagen::BuildTune(), datagen::kTuneName) || Fail(path);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: tt_datagen DATA_DIR [--contact FILE.png] [--icon FILE.png]\n");
        return 2;
    }
    try {
        auto t0 = Clock::now();
        std::filesystem::create_directories(o.data_dir + "/sfx");
        // The music takes longest (composing and Vorbis encoding), so it runs beside the rest;
        // each part writes its own files from its own data, so the bytes do not depend on timing.
        double music_s = 0.0;
        bool music_ok = false;
        std::thread music([&] {
            auto t = Clock::now();
            music_ok = WriteMusic(o);
            music_s = Since(t);
        });
        bool ok = WritePictures(o);
        double pictures_s = Since(t0);
        auto t1 = Clock::now();
        ok = WriteSounds(o) && ok;
        double sounds_s = Since(t1);
        music.join();
        std::printf("tt_datagen: %s in %.2f s (pictures %.2f s, effects %.2f s, music %.2f s)\n",
                    o.data_dir.c_str(), Since(t0), pictures_s, sounds_s, music_s);
        return ok && music_ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tt_datagen: %s\n", e.what());
        return 1;
    }
}
