// main.cpp: tt_datagen, the generator of Tumbletop's whole data folder. Paints every picture,
// synthesizes every sound and composes the music, all from this source code, and writes them
// deterministically (the same bytes on every run).
//   tt_datagen DATA_DIR [--contact FILE.png] [--icon FILE.png] [--if-stale]
// With --if-stale it first checks that every file it would write exists and is newer than the
// generator itself, and then writes nothing: the build runs it that way on every build, so a
// deleted or outdated file is made again while an up-to-date folder costs a fraction of a second.
// Depends on every other file of tools/datagen.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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
    bool if_stale = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--contact") && i + 1 < argc)
            o.contact = argv[++i];
        else if (!std::strcmp(argv[i], "--icon") && i + 1 < argc)
            o.icon = argv[++i];
        else if (!std::strcmp(argv[i], "--if-stale"))
            o.if_stale = true;
        else if (argv[i][0] != '-' && o.data_dir.empty())
            o.data_dir = argv[i];
        else
            return false;
    }
    return !o.data_dir.empty();
}

std::string EffectPath(const Options& o, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "/sfx/%03d.wav", number);
    return o.data_dir + name;
}

std::string MusicPath(const Options& o) {
    return o.data_dir + "/sfx/" + datagen::kTuneName + ".ogg";
}

// Every file a full run writes.
std::vector<std::string> Outputs(const Options& o) {
    std::vector<std::string> out;
    for (auto& s : datagen::AllSheets()) {
        out.push_back(o.data_dir + "/" + s.stem + ".png");
        if (s.resolutions)
            out.push_back(o.data_dir + "/" + s.stem + "-hd.png"),
                out.push_back(o.data_dir + "/" + s.stem + "-hd2.png");
    }
    for (auto& e : datagen::BuildEffects()) out.push_back(EffectPath(o, e.number));
    out.push_back(MusicPath(o));
    if (!o.contact.empty()) out.push_back(o.contact);
    if (!o.icon.empty()) out.push_back(o.icon);
    return out;
}

// True when every output exists and was written after the generator was built.
bool UpToDate(const Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto built = fs::last_write_time(fs::read_symlink("/proc/self/exe", ec), ec);
    if (ec) return false;
    for (const std::string& f : Outputs(o)) {
        auto t = fs::last_write_time(f, ec);
        if (ec || t < built) return false;
    }
    return true;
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
        if (!datagen::WriteWav(EffectPath(o, e.number), e.mix)) ok = Fail(EffectPath(o, e.number));
    }
    return ok;
}

bool WriteMusic(const Options& o) {
    return datagen::WriteOgg(MusicPath(o), datagen::BuildTune(), datagen::kTuneName) || Fail(MusicPath(o));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: tt_datagen DATA_DIR [--contact FILE.png] [--icon FILE.png] [--if-stale]\n");
        return 2;
    }
    try {
        if (o.if_stale && UpToDate(o)) {
            std::printf("tt_datagen: %s is up to date\n", o.data_dir.c_str());
            return 0;
        }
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
