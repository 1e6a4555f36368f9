// What the command says when something is wrong: the reason, the place, the
// input quoted safely, and no flood.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>

#include "command_test_support.hpp"

namespace vegadrv::host {
namespace {

// Drives the command on scratch scripts and compares its exit status and the text it leaves on
// standard error. The rows of the script table go through firstError, which writes the text to a
// file, runs it and strips the file name from the first report. Two further tests need a process
// of their own: one starts the real binary with an unreadable standard input and collects its
// standard error through a pipe, the other forks and caps the child's address space. Each is
// compiled only where its preprocessor condition holds.
class CommandMessagesTest : public ::testing::Test, public CommandRun {
protected:
    // The first line of what a bad script reports.
    std::string firstError(const std::string& text) {
        const std::string s = file("s.vgs", text);
        EXPECT_EQ(run({"run", s}), 2);
        const std::string e = err.str();
        // rfind from position 0 is a starts-with test. Were the path just "s.vgs", the name and
        // its colon would take 6 characters, so the cut begins at 6 and stops before the newline.
        // Output with any other start is returned whole, so the failed comparison shows all of it.
        return e.rfind(s + ":", 0) == 0 ? e.substr(s.size() + 1, e.find('\n') - s.size() - 1) : e;
    }
};

struct BadScript {
    const char* name;
    // A std::string and not a literal, because several texts hold NUL bytes; those rows pass their
    // length, or the text would end at its first NUL.
    std::string text;
    std::string message;  // after "FILE:"
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadScript.
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadScriptMessages : public CommandMessagesTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(BadScriptMessages, SayWhatTheLineIs) { EXPECT_EQ(firstError(GetParam().text), GetParam().message); }

// Longer than the 60 characters a message quotes, so the row using it sees the cut and the "...".
const std::string kLong(100, 'x');

// Some texts fit more than one message. The UTF-32 mark FF FE 00 00 begins with UTF-16's FF FE, so
// the longer mark has to win, and the PNG and UTF-16 rows hold NUL bytes yet must not get the
// binary-file message. In "\0001" the octal escape ends after three digits, leaving a NUL and then
// '1'. The ELF row writes 10 bytes and takes 11, the last being the literal's own terminator. In
// the last row @print-state does not count as a use of @dos-largest.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BadScriptMessages,
    ::testing::Values(
        BadScript{"EntryInOtherCase", "drawline 1 2 3 4\n", "1: error: unknown entry 'drawline'; did you mean 'DrawLine'?"},
        BadScript{"EntryMistyped", "SetColr 3\n", "1: error: unknown entry 'SetColr'; did you mean 'SetColor'?"},
        BadScript{"EntryFarOff", "Frobnicate 3\n", "1: error: unknown entry 'Frobnicate'"},
        BadScript{"DirectiveMistyped", "@lod\n", "1: error: unknown directive '@lod'; did you mean '@load'?"},
        BadScript{"LongWordShortened", kLong + "\n",
                  "1: error: unknown entry '" + std::string(60, 'x') + "...'"},
        BadScript{"ControlBytesEscaped", "SetColor 1\x1B\x01\n",
                  "1: error: parameter 1 of SetColor: '1\\x1B\\x01' is not a number"},
        BadScript{"ControlAndBadUtf8Escaped", "Set\x01\xC3x 1\n", "1: error: unknown entry 'Set\\x01\\xC3x'"},
        BadScript{"BinaryFile", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 11),
                  "1: error: the file is not text (it holds a NUL byte at offset 7); a script is UTF-8 text"},
        BadScript{"PngFile", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16),
                  "1: error: the file is a PNG picture, not a script"},
        BadScript{"GoodUtf8Kept", "Farbe\xC3\xA4 1\n", "1: error: unknown entry 'Farbe\xC3\xA4'"},
        BadScript{"StringInBrackets", "DrawBitmap [00 \"FF\"] 1 1 0 0 7 0 0\n",
                  "1: error: '\"' inside brackets: they hold bytes, as [00 FF]"},
        BadScript{"PairInAPair", "DrawPointList 1 (1,(2))\n",
                  "1: error: '(' inside a pair: it holds two numbers, as (X,Y)"},
        BadScript{"BracketNotClosed", "DrawBitmap [00 FF\n", "1: error: '[' is not closed by ']'"},
        BadScript{"Utf16LittleEndian", std::string("\xFF\xFES\0e\0t\0", 8),
                  "1: error: the file is UTF-16 text (it starts with a UTF-16 byte-order mark); save it as UTF-8"},
        BadScript{"Utf16BigEndian", std::string("\xFE\xFF\0S", 4),
                  "1: error: the file is UTF-16 text (it starts with a UTF-16 byte-order mark); save it as UTF-8"},
        BadScript{"Utf16WithoutAMark", std::string("O\0p\0e\0n\0D\0i\0s\0p\0l\0a\0y\0 \0001\0\r\0\n\0", 30),
                  "1: error: the file is UTF-16 text (every other byte of its first line is NUL); save it as UTF-8"},
        BadScript{"Utf16BigEndianWithoutAMark", std::string("\0S\0e\0t\0\n", 8),
                  "1: error: the file is UTF-16 text (every other byte of its first line is NUL); save it as UTF-8"},
        BadScript{"Utf32WithItsMark", std::string("\xFF\xFE\0\0S\0\0\0", 8),
                  "1: error: the file is UTF-32 text (it starts with a UTF-32 byte-order mark); save it as UTF-8"},
        BadScript{"Utf32BigEndianWithItsMark", std::string("\0\0\xFE\xFF\0\0\0S", 8),
                  "1: error: the file is UTF-32 text (it starts with a UTF-32 byte-order mark); save it as UTF-8"},
        BadScript{"Utf32WithoutAMark", std::string("S\0\0\0e\0\0\0t\0\0\0\n\0\0\0", 16),
                  "1: error: the file is UTF-32 text (three of every four bytes of its first line are NUL); save it as "
                  "UTF-8"},
        BadScript{"CrLineEnds", "SetColor 3\rSetColor 4\r",
                  "1: error: the file ends its lines with CR alone; save it with LF or CR LF line ends"},
        BadScript{"TrailingDosLargest", "SetColor 3\n@dos-largest 100\n@print-state\n",
                  "2: error: @dos-largest has no call or @load after it, so it would have no effect"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST_F(CommandMessagesTest, AFloodOfBadLinesIsCutAfterAHundred) {
    std::string text;
    for (int i = 0; i < 250; ++i) text += "Nonsense\n";
    const std::string s = file("s.vgs", text + "SetColor 3\n");
    EXPECT_EQ(run({"run", s}), 2);
    const std::string e = err.str();
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 101);
    // Searching for both lines as one string also proves that the summary directly follows the
    // hundredth error.
    EXPECT_NE(e.find(s + ":100: error: unknown entry 'Nonsense'\n" + s + ": 150 more lines have errors\n"),
              std::string::npos)
        << e;
    EXPECT_EQ(out.str(), "");
}

// The directive is the last line of its own file, which is an error when that script runs alone;
// here the @load of the next script uses it, so the check has to span all scripts of the run.
TEST_F(CommandMessagesTest, ADosLargestThatALaterScriptUsesIsFine) {
    const std::string a = file("a.vgs", "@dos-largest 2000\n"), b = file("b.vgs", "@load\n");
    EXPECT_EQ(run({"run", a, b}), 0) << err.str();
}

TEST_F(CommandMessagesTest, CommandLineSlips) {
    EXPECT_EQ(run({"--version", "run"}), 2);
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')), "vegadrv: --version takes no arguments");
    EXPECT_EQ(run({"run", ""}), 2);
    // Compared whole, so this message carries no further line after it.
    EXPECT_EQ(err.str(), "vegadrv: cannot read a file: the file name is empty\n");
}

// The real standard input, closed or a directory: a read error like any
// other file's, not an empty script.
#ifdef VEGADRV_COMMAND
struct Finished {
    // The exit status, or -1 if the child was ended by a signal or no pipe could be made.
    int status;
    std::string err;
};

// makeInput runs in the child, after the fork, so it may close or replace descriptor 0 without
// touching the test runner's own. A negative result means that nothing is to be installed as
// standard input.
Finished RunBinaryWithStandardInput(int (*makeInput)()) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {-1, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        const int input = makeInput();
        // If the new descriptor already is 0 it is in place, and the close below would take it
        // away again.
        if (input >= 0 && input != 0) {
            dup2(input, 0);
            close(input);
        }
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        execl(VEGADRV_COMMAND, VEGADRV_COMMAND, "run", "-", static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit keeps the child from running the exit handlers and
        // flushing the buffers it inherited from the runner.
        _exit(127);
    }
    // The parent's copy of the write end must go first: while it is open, read never reports end
    // of file and the loop below would hang.
    close(pipeFds[1]);
    std::string err;
    char buffer[256];
    // The pipe is emptied before waitpid, since a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST(CommandStandardInput, AReadErrorIsExitTwoWithTheReason) {
    // close returns 0 or -1, and times 0 minus 1 turns both into -1, so descriptor 0 stays closed.
    const Finished closed = RunBinaryWithStandardInput([] { return close(0) * 0 - 1; });
    EXPECT_EQ(closed.status, 2);
    EXPECT_EQ(closed.err, "vegadrv: cannot read standard input: bad file descriptor\n");
    // Opening a directory read-only succeeds; it is the later read that fails.
    const Finished folder = RunBinaryWithStandardInput([] { return open("/", O_RDONLY | O_DIRECTORY); });
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "vegadrv: cannot read standard input: is a directory\n");
}
#endif

// Address space limited in a child: the run ends with a message and exit 1,
// not an uncaught exception. The sanitizers reserve far more address space
// than any limit would leave, so they skip this.
#if !defined(__SANITIZE_ADDRESS__)
TEST(CommandOutOfMemory, EndsWithAMessageAndExitOne) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) try {
        // 64 MiB of comment characters, built before the limit is set so that this allocation
        // itself succeeds.
        std::istringstream in(std::string(64u << 20, '#'));
        long pages = 0;
        if (FILE* statm = fopen("/proc/self/statm", "r")) {
            if (fscanf(statm, "%ld", &pages) != 1) pages = 0;
            fclose(statm);
        }
        if (pages == 0) _exit(99);
        // The first field of statm is the process's size in pages. With 50000 pages of 4096 bytes
        // the limit is 204800000 + 16777216 = 221577216 bytes: 16 MiB of headroom, too little for
        // another copy of the 64 MiB input.
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (16u << 20);
        const rlimit l{limit, limit};
        std::ostringstream out, err;
        err.str(std::string(100, ' '));  // room for the message, taken before the limit
        err.str("");
        setrlimit(RLIMIT_AS, &l);
        const int status = RunCommand({"run", "-"}, in, out, err);
        // The child's verdict as an exit status: 0 if both status and message are right, otherwise
        // 10 plus the command's status, so 11 means the right status with the wrong text. 98 and
        // 99 stand for an escaped exception and an unreadable size.
        _exit(status == 1 && err.str() == "vegadrv: out of memory\n" ? 0 : 10 + status);
    } catch (...) {
        _exit(98);  // never back into the test runner from the child
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
}  // namespace vegadrv::host
