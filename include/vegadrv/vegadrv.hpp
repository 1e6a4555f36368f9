#pragma once
// vegadrv's public API: the display driver loaded into an emulated PC, called
// the way its host calls it, and the screen, the driver's state and the bus
// counters read back.
//
//     vegadrv::Session s;                  // loads the driver on first use
//     s.openDisplay();
//     s.setColor(14);
//     s.drawLine(-10, 0, 100, 100);        // clipped to the window
//     s.drawText(0, "hello", 20, 40);
//     s.writePng("hello.png");
//
// Every entry of the driver has a typed member here, with the parameters the
// entry declares: signed words (int16_t), unsigned words (uint16_t), 8-bit
// values (uint8_t) and, for a far pointer, the data it points at (Text,
// Bytes, Points), which the session places in the emulated PC's memory. A
// far pointer the driver writes through is not passed: what it wrote comes
// back in the CallResult. call() reaches the same entries by name.
//
// Nothing here aborts the caller's program: a wrong entry name, parameter
// count, value out of range or missing data throws vegadrv::Error before
// anything runs, with the message the vegadrv command prints; so does a call
// the driver or the machine cannot complete. The header needs nothing of the
// project but this folder.

#include <stdint.h>

#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vegadrv {

namespace host {
class HostSession;
struct ApiAccess;
}  // namespace host

// The version of the library, "0.1.0".
const char* Version();

class Error : public std::runtime_error {
public:
    enum class Kind : uint8_t {
        BadCall,   // a wrong name, count, value or data: nothing ran
        NotBuilt,  // the entry's routine is not built in this driver yet
        NoX86Cpu,  // the build has no x86 CPU to run the 16-bit image on
        Failed,    // the call, the load, or writing a file did not complete
    };
    Error(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }
    // What the vegadrv command exits with for the same fault: 2 for bad input
    // and a missing x86 CPU, 3 for an entry not built, 1 otherwise.
    int exitStatus() const;

private:
    Kind kind_;
};

// A point of a point list, as the driver reads it: two 16-bit words.
struct Point {
    int16_t x = 0, y = 0;
};

// Data for a far-pointer parameter. Text is a string: the session adds the
// NUL, or the length byte before it, as the entry expects. Bytes are placed
// as they are, for any far-pointer parameter. Points go where the entry
// takes a point list.
struct Text {
    std::string text;
    Text(std::string_view t) : text(t) {}
    Text(const char* t) : text(t) {}
    Text(const std::string& t) : text(t) {}
};
struct Bytes {
    std::vector<uint8_t> bytes;
    Bytes(std::initializer_list<uint8_t> b) : bytes(b) {}
    Bytes(std::span<const uint8_t> b) : bytes(b.begin(), b.end()) {}
    Bytes(std::vector<uint8_t> b) : bytes(std::move(b)) {}
};
struct Points {
    std::vector<Point> points;
    Points(std::initializer_list<Point> p) : points(p) {}
    Points(std::span<const Point> p) : points(p.begin(), p.end()) {}
    Points(std::vector<Point> p) : points(std::move(p)) {}
};

// One written parameter of call(): a number or data for a far pointer.
class Arg {
public:
    enum class Kind : uint8_t { Number, Text, Bytes, Points };

    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    Arg(T v) : kind_(Kind::Number), number_(Clamp(v)) {}
    Arg(const char* t) : Arg(Text(t)) {}
    Arg(std::string_view t) : Arg(Text(t)) {}
    Arg(const std::string& t) : Arg(Text(t)) {}
    Arg(Text t) : kind_(Kind::Text), data_(t.text.begin(), t.text.end()) {}
    Arg(Bytes b) : kind_(Kind::Bytes), data_(std::move(b.bytes)) {}
    Arg(Points p);

    Kind kind() const { return kind_; }
    int64_t number() const { return number_; }
    // The bytes of a Text (without its NUL or length byte), of Bytes, or of
    // Points (each word low byte first).
    const std::vector<uint8_t>& data() const { return data_; }

private:
    // Values past the int64_t range stay out of range for any parameter.
    template <class T> static int64_t Clamp(T v) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t))
            return v > static_cast<T>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
        else
            return static_cast<int64_t>(v);
    }
    Kind kind_;
    int64_t number_ = 0;
    std::vector<uint8_t> data_;
};

// What a call handed back.
struct CallResult {
    struct Out {
        std::string name;  // "status", "workSegment", "maxX", ...
        uint32_t value;    // a far pointer as segment << 16 | offset
    };
    // The result as the entry returns it: a 16-bit value (8 bits where the
    // entry returns a byte), a far pointer as segment << 16 | offset, or 0
    // when the entry returns nothing.
    uint32_t value = 0;
    std::vector<Out> out;
    // As the command prints it after "Name ->": " 15", " 8E00:0000",
    // " status=0 workSegment=0x8E00"; empty when nothing came back.
    std::string report;

    // The out value of that name; throws Error when the entry has none.
    uint32_t outValue(std::string_view name) const;
};

struct LoadResult {
    uint16_t residentParagraphs = 0;
    uint16_t driverCode = 0;
    uint32_t entryTable = 0;  // segment << 16 | offset
    uint16_t colors = 0;
};

// One entry as the driver's table declares it.
struct EntryInfo {
    enum class Param : uint8_t { Word, Byte, Text, Bytes, Points, Out };
    std::string name;
    int slot;
    std::vector<Param> params;  // in declaration order
    bool built;                 // false: calling it throws Error (NotBuilt)
    // The parameters a call writes: all but the Out ones.
    size_t written() const;
};

struct SessionOptions {
    enum class Cpu : uint8_t {
        Native,  // the driver core compiled for this machine
        X86,     // the 16-bit image (`image`) on the emulated x86 CPU
    };
    Cpu cpu = Cpu::Native;
    std::string image;  // the MZ file, vegadrv.exe, for Cpu::X86
};

class Session {
public:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;
    static constexpr uint16_t kDefaultSignature = 0xA55B;

    // Throws Error when the machine cannot be made or the image not read.
    explicit Session(const SessionOptions& options = {});
    ~Session();
    Session(Session&&) noexcept;
    Session& operator=(Session&&) noexcept;

    // Every entry of the driver, slot 0 first.
    static const std::vector<EntryInfo>& Entries();

    // Calls the driver's LoadEntry with the host's signature. The first call
    // of an entry loads the driver with the default signature if this was
    // not called.
    LoadResult load(uint16_t hostSignature = kDefaultSignature);
    bool loaded() const;

    // Calls the entry `name` with the written parameters in declaration
    // order. The name, the count, each value's range (-32768 to 65535 for a
    // word, -128 to 255 for an 8-bit value) and each far pointer's data are
    // checked before anything runs.
    CallResult call(std::string_view name, std::initializer_list<Arg> args = {});
    CallResult call(std::string_view name, std::span<const Arg> args);

    // The screen: 1024 x 768 pixel values 0-15, row 0 first.
    std::vector<uint8_t> screen() const;
    uint8_t pixel(int x, int y) const;
    // Whole files, written all or not at all; Error when they cannot be.
    void writePng(const std::string& path) const;
    void writeRaw(const std::string& path) const;
    // The driver's state and the adapter's bus counters as the command's
    // --state and --stats print them.
    std::string stateJson();
    std::string statsJson();
    void resetStats();
    // What the driver printed through DOS so far.
    const std::string& console() const;

    // The entries, one typed member each.
    CallResult openDisplay(uint16_t zoomLimit = 0) { return call("OpenDisplay", {zoomLimit}); }
    void closeDisplay() { call("CloseDisplay"); }
    CallResult allocateBuffers(uint16_t zoomLimit = 0) { return call("AllocateBuffers", {zoomLimit}); }
    void freeBuffers() { call("FreeBuffers"); }
    CallResult getWorkBuffer() { return call("GetWorkBuffer"); }
    void showBanner() { call("ShowBanner"); }
    CallResult getScreenExtent() { return call("GetScreenExtent"); }
    uint8_t getColor() { return static_cast<uint8_t>(call("GetColor").value); }
    void setColor(uint8_t color) { call("SetColor", {color}); }
    uint16_t getZoom() { return static_cast<uint16_t>(call("GetZoom").value); }
    void setZoom(uint16_t zoom) { call("SetZoom", {zoom}); }
    void setWindow(int16_t minX, int16_t minY, int16_t maxX, int16_t maxY) {
        call("SetWindow", {minX, minY, maxX, maxY});
    }
    void setViewOrigin(int16_t x, int16_t row) { call("SetViewOrigin", {x, row}); }
    void showCursor(uint8_t show, int16_t x, int16_t y) { call("ShowCursor", {show, x, y}); }
    void setCursorStyle(uint8_t style, int16_t arm) { call("SetCursorStyle", {style, arm}); }
    void saveDrawState() { call("SaveDrawState"); }
    void restoreDrawState() { call("RestoreDrawState"); }
    void fillArcBand(int16_t cx, int16_t cy, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t r, int16_t w) {
        call("FillArcBand", {cx, cy, x1, y1, x2, y2, r, w});
    }
    void drawBoldLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { call("DrawBoldLine", {x1, y1, x2, y2}); }
    void drawBoldLineRel(int16_t dx, int16_t dy) { call("DrawBoldLineRel", {dx, dy}); }
    void drawOval(int16_t cx, int16_t cy, int16_t hx, int16_t hy, uint8_t fill) {
        call("DrawOval", {cx, cy, hx, hy, fill});
    }
    void drawOvalRel(int16_t dx, int16_t dy, int16_t hx, int16_t hy, uint8_t fill) {
        call("DrawOvalRel", {dx, dy, hx, hy, fill});
    }
    void drawDashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { call("DrawDashedLine", {x1, y1, x2, y2}); }
    void drawDashedLineRel(int16_t dx, int16_t dy) { call("DrawDashedLineRel", {dx, dy}); }
    void drawGrid(uint16_t step) { call("DrawGrid", {step}); }
    void drawGridOffset(uint16_t step, int16_t offsetX, int16_t offsetY) {
        call("DrawGridOffset", {step, offsetX, offsetY});
    }
    void drawPointList(int16_t count, Points list) { call("DrawPointList", {count, std::move(list)}); }
    void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { call("DrawLine", {x1, y1, x2, y2}); }
    void drawLineRel(int16_t dx, int16_t dy) { call("DrawLineRel", {dx, dy}); }
    void moveTo(int16_t x, int16_t y) { call("MoveTo", {x, y}); }
    void moveRel(int16_t dx, int16_t dy) { call("MoveRel", {dx, dy}); }
    void drawBitmap(Bytes image, int16_t rows, int16_t bytesPerRow, int16_t dx, int16_t dy, int16_t lastColumn,
                    int16_t lastRow, uint8_t orientation) {
        call("DrawBitmap", {std::move(image), rows, bytesPerRow, dx, dy, lastColumn, lastRow, orientation});
    }
    void drawText(int16_t limit, Text text, int16_t x, int16_t y) { call("DrawText", {limit, std::move(text), x, y}); }
    void drawTextRel(int16_t limit, Text text, int16_t dx, int16_t dy) {
        call("DrawTextRel", {limit, std::move(text), dx, dy});
    }
    void drawStrokeText(int16_t limit, Text text, int16_t x, int16_t y, int16_t size) {
        call("DrawStrokeText", {limit, std::move(text), x, y, size});
    }
    void drawStrokeTextRel(int16_t limit, Text text, int16_t dx, int16_t dy, int16_t size) {
        call("DrawStrokeTextRel", {limit, std::move(text), dx, dy, size});
    }
    void drawPText(Text text, int16_t x, int16_t y) { call("DrawPText", {std::move(text), x, y}); }
    void drawPTextRel(Text text, int16_t dx, int16_t dy) { call("DrawPTextRel", {std::move(text), dx, dy}); }
    void drawStrokePText(Text text, int16_t x, int16_t y, int16_t size) {
        call("DrawStrokePText", {std::move(text), x, y, size});
    }
    void drawStrokePTextRel(Text text, int16_t dx, int16_t dy, int16_t size) {
        call("DrawStrokePTextRel", {std::move(text), dx, dy, size});
    }
    void drawTrace(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t style) {
        call("DrawTrace", {x1, y1, x2, y2, width, style});
    }
    void drawTraceRel(int16_t dx, int16_t dy, int16_t width, uint8_t style) {
        call("DrawTraceRel", {dx, dy, width, style});
    }
    void eraseRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { call("EraseRect", {x1, y1, x2, y2}); }
    void fillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { call("FillRect", {x1, y1, x2, y2}); }
    void invertRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { call("InvertRect", {x1, y1, x2, y2}); }
    void setHighlightMode() { call("SetHighlightMode"); }
    void setNormalMode() { call("SetNormalMode"); }
    void setXorMode() { call("SetXorMode"); }
    void saveRegion(int16_t left, int16_t top, int16_t right, int16_t bottom) {
        call("SaveRegion", {left, top, right, bottom});
    }
    void restoreRegion() { call("RestoreRegion"); }
    CallResult readScreenRows(int16_t firstRow, int16_t count) { return call("ReadScreenRows", {firstRow, count}); }

private:
    friend struct host::ApiAccess;
    struct Impl;
    explicit Session(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vegadrv
