#pragma once
// An output file that appears whole or not at all. It is written to a
// temporary file in the same folder and renamed over the final name only by
// commit(), so a failed or abandoned run leaves what was there before. A path
// that names a device or a pipe (/dev/null, /dev/stdout) is written directly:
// there is nothing to replace and renaming over it would be wrong.

#include <cstdio>
#include <streambuf>
#include <string>

namespace vegadrv::host {

class OutputFile {
public:
    // Throws HostError ("cannot write PATH: REASON") when the file cannot be made.
    explicit OutputFile(const std::string& path);
    ~OutputFile();  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& path() const { return path_; }
    std::FILE* file() { return file_; }

    // Writes, flushes and closes; false on failure, with error() telling why.
    bool write(const void* bytes, size_t count);
    bool flush();
    bool close();
    // Records a failure found by a writer of its own (libpng).
    void fail(int error) { error_ = error_ ? error_ : (error ? error : EIO); }
    int error() const { return error_; }
    bool failed() const { return error_ != 0; }

    // Closes the file and renames it into place. Throws HostError on failure.
    void commit();

    // The message for the first failure: "cannot write PATH: REASON".
    std::string failureText() const;

private:
    void removeTemporary();

    std::string path_;     // as given, for messages
    std::string target_;   // what the rename replaces (a symbolic link's target)
    std::string temp_;     // empty when written directly
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool committed_ = false;
};

// An unbuffered stream buffer over an OutputFile, so that the trace can be
// written as a stream while failures keep their reason.
class OutputFileBuf : public std::streambuf {
public:
    explicit OutputFileBuf(OutputFile& file) : file_(file) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override { return file_.flush() ? 0 : -1; }

private:
    OutputFile& file_;
};

}  // namespace vegadrv::host
