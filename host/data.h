// Game paths and disk paths: the host's mapping of "vesper://" paths to folders under the
// working directory, and the state file's encoding (the data module's fix-up that makes game
// paths of bare names is port/data_path.h).
// KoGame's file and state operations (OpenFile, LoadData, SaveState, ...) are defined in
// host/data.cpp beside these, and the positioned-read files the music streams from. Depends on
// runtime/ and port/port.h (KoReadFile).
#pragma once

#include <string>

#include "port/port.h"
#include "runtime/runtime.h"

// Where the state file and its temporary twin live (the working directory), and where a damaged
// state file is kept (with its own temporary twin).
extern const char* const ko_host_StateFile;
extern const char* const ko_host_StateTempFile;
extern const char* const ko_host_DamagedStateFile;
extern const char* const ko_host_DamagedStateTempFile;

// "vesper://data/x" -> "./data/x" (likewise internal/ and external/); other "vesper:" paths give
// the empty string (no file); anything else is already a disk path.
String ko_host_GamePathToFilePath(String path);

// A disk file opened for positioned reads (pread on a descriptor), or null.
KoReadFile* ko_host_OpenReadFile(const char* filePath);

// The state file's byte form: every 16-bit unit encoded on its own as 1 to 3 UTF-8 bytes.
std::string ko_host_EncodeStateText(const String& text);
