/*
 * Writes an output through a temporary file that commit() renames over the target, or directly
 * when the path exists and is not a regular file. The constructor picks the way, and an empty
 * temp_ marks the direct one from then on. Writes keep the first error in error_, which blocks
 * later writes and makes commit() throw. Without a successful commit(), the destructor removes the
 * temporary.
 */
#include "host/outputs/output_file.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "host/session/host_error.hpp"
#include "host/outputs/pending_files.hpp"
#include "host/outputs/system_reason.hpp"

namespace vegadrv::host {

namespace fs = std::filesystem;

namespace {

// The mode a new file gets from open(): what the umask allows of rw-rw-rw-.
mode_t NewFileMode() {
    // umask() can only be read by setting it, so the old mask is put back at once. A mask of 022
    // gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path), target_(path) {
    if (path.empty()) throw HostError(CannotWrite(path, 0));
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw HostError(CannotWrite(path, EISDIR));
    if (exists && !S_ISREG(st.st_mode)) {
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) throw HostError(CannotWrite(path, errno));
        return;
    }
    // Replacing a symbolic link's target keeps the link.
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::canonical(path, ec);
        if (!ec) target_ = resolved.string();
    }
    // The temporary must be in the target's own folder, because rename() does not work across file
    // systems.
    const fs::path target(target_);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // Appended, not "." + ...: GCC 12 at -O3 takes that for an overlapping copy.
    std::string name(1, '.');
    name.append(target.filename().string()).append(".XXXXXX");
    std::string pattern = (folder / name).string();
    // mkstemp replaces the X's in `pattern` with the name it made, so the path is recorded only
    // after the call.
    const int fd = [&] {
        const HeldSignals hold;  // a signal that ends the run finds the file recorded
        const int made = mkstemp(pattern.data());
        if (made >= 0) AddPendingFile(pattern);
        return made;
    }();
    if (fd < 0) throw HostError(CannotWrite(path, errno));
    temp_ = pattern;
    // mkstemp makes the file private; give it the mode the final file keeps.
    if (fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) != 0 || !(file_ = fdopen(fd, "wb"))) {
        // Saved first, because close and unlink may change errno. The destructor does not run for
        // a constructor that throws, so the temporary is removed here.
        const int error = errno;
        ::close(fd);
        removeTemporary();
        throw HostError(CannotWrite(path, error));
    }
}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
    if (!temp_.empty() && !committed_) removeTemporary();
}

void OutputFile::removeTemporary() {
    // Unlinking and forgetting are one step for a signal handler.
    const HeldSignals hold;
    ::unlink(temp_.c_str());
    DropPendingFile(temp_);
}

bool OutputFile::write(const void* bytes, size_t count) {
    if (error_) return false;
    if (!file_ || std::fwrite(bytes, 1, count, file_) != count) fail(errno);
    return !error_;
}

bool OutputFile::flush() {
    if (!error_ && file_ && std::fflush(file_) != 0) fail(errno);
    return !error_;
}

bool OutputFile::close() {
    if (file_) {
        // A failed fclose that sets no errno then counts as EIO through fail(), not as some older
        // error.
        errno = 0;
        if (std::fclose(file_) != 0) fail(errno);
        file_ = nullptr;
    }
    return !error_;
}

void OutputFile::commit() {
    // Closing comes before the rename, since buffered bytes may fail to be written only now; the
    // old file is then still in place.
    if (!close()) throw HostError(failureText());
    if (temp_.empty()) return;
    const HeldSignals hold;
    // On failure committed_ stays false, so the destructor still removes the temporary.
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        fail(errno);
        throw HostError(failureText());
    }
    DropPendingFile(temp_);
    committed_ = true;
}

std::string OutputFile::failureText() const { return CannotWrite(path_, error_); }

OutputFileBuf::int_type OutputFileBuf::overflow(int_type c) {
    // An eof argument carries no character to write, and not_eof() reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return file_.write(&ch, 1) ? c : traits_type::eof();
}

std::streamsize OutputFileBuf::xsputn(const char* s, std::streamsize n) {
    // A partial write counts as 0 characters, so the stream sees it as failed.
    return file_.write(s, static_cast<size_t>(n)) ? n : 0;
}

}  // namespace vegadrv::host
