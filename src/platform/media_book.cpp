// The books of the media commands (see media_book.h).
#include "platform/media_book.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace plat {
namespace {

// Answers each media command from a table of open aliases and a cache of checked files, and calls
// the device only when the book's own checks have passed. An open runs through CheckFile, the
// duplicate test and the device in that order, and enters the table only if all three accept it. A
// cached answer holds while the file's device, inode, size and modification time all match.
bool SameFile(const struct stat& st, dev_t device, ino_t inode, off_t size, const timespec& modified) {
    return st.st_dev == device && st.st_ino == inode && st.st_size == size && st.st_mtim.tv_sec == modified.tv_sec &&
           st.st_mtim.tv_nsec == modified.tv_nsec;
}

// Whether the file's first bytes are those of its kind: "RIFF", a length, "WAVE" for an effect;
// "MThd" for a tune.
bool BeginsAsItsKind(std::FILE* file, bool sequencer) {
    // A tune needs only its first four bytes, an effect all twelve; a shorter file fails on the
    // count.
    unsigned char head[12] = {};
    const size_t n = std::fread(head, 1, sizeof head, file);
    if (sequencer) return n >= 4 && std::memcmp(head, "MThd", 4) == 0;
    return n == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

}  // namespace

// The file a command's path names, and the open's answer for it (see media_book.h).
int MediaBook::CheckFile(const std::string& path, bool sequencer, std::string& file) {
    // The kind is part of the key because the same path can be good as a tune and bad as an
    // effect, or the reverse.
    const std::string key = (sequencer ? "s:" : "w:") + path;
    struct stat st {};
    auto known = found_.find(key);
    if (known != found_.end()) {
        const FoundFile& f = known->second;
        if (::stat(f.file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            SameFile(st, f.device, f.inode, f.size, f.modified)) {
            file = f.file;
            return f.check;
        }
        // Dropped before the new search, which may return early or end without storing a
        // replacement; the stale answer must not outlive it.
        found_.erase(known);
    }
    FoundFile f;
    f.file = FindFileCaseless(path);
    const ReadableFile opened = OpenForReading(f.file, MaxSoundFileBytes);
    // A refusal here is not cached, so a file that appears later is found by the next open.
    if (!opened.file) return opened.refusal == ReadRefusal::TooLarge ? media::BadFile : media::FileNotFound;
    f.check = BeginsAsItsKind(opened.file, sequencer) ? media::Ok : media::BadFile;
    // Taken from the open handle, not the path, so the identity stored belongs to the very file
    // whose head was read, even if the name has since been given to another. It has to come before
    // fclose.
    const bool known_now = ::fstat(fileno(opened.file), &st) == 0;
    std::fclose(opened.file);
    if (known_now) {
        f.device = st.st_dev;
        f.inode = st.st_ino;
        f.size = st.st_size;
        f.modified = st.st_mtim;
        found_[key] = f;
    }
    file = f.file;
    return f.check;
}

int MediaBook::Command(std::string_view command) {
    const ParsedMediaCommand parsed = ParseMediaCommand(command);
    if (parsed.error != media::Ok) return parsed.error;
    const MediaCommandParts& p = parsed.parts;
    switch (p.verb) {
    case MediaVerb::Open: {
        const bool sequencer = p.device == "sequencer";
        if (!sequencer && p.device != "waveaudio") return media::CannotLoadDriver;
        std::string file;
        // The file is judged before the alias: opening a missing file under an alias already in
        // use reports the file.
        if (const int check = CheckFile(p.path, sequencer, file); check != media::Ok) return check;
        if (open_.count(p.alias)) return media::DuplicateAlias;
        if (const int code = device_.Open(p.alias, sequencer, file); code != media::Ok) return code;
        open_.emplace(p.alias, sequencer);
        return media::Ok;
    }
    case MediaVerb::Close:
        if (p.all) {
            // The table is walked while still whole and cleared afterwards, as the loop passes its
            // own keys to the device.
            for (const auto& [alias, sequencer] : open_) device_.Close(alias);
            open_.clear();
            return media::Ok;
        }
        if (open_.erase(p.alias) == 0) return media::UnknownAlias;
        device_.Close(p.alias);
        return media::Ok;
    case MediaVerb::Seek:
        if (!open_.count(p.alias)) return media::UnknownAlias;
        device_.Seek(p.alias);
        return media::Ok;
    case MediaVerb::Play:
        if (!open_.count(p.alias)) return media::UnknownAlias;
        device_.Play(p.alias, p.wait);
        return media::Ok;
    }
    return media::UnknownCommand;
}

}  // namespace plat
