// A program that embeds vegadrv: opens the display, draws what
// examples/box.vgs draws and writes it as a PNG. Build it against an installed vegadrv with
// examples/embed/CMakeLists.txt; run it as `embed box.png`.
#include <cstdio>

#include <vegadrv/vegadrv.hpp>

int main(int argc, char** argv) {
    const char* png = argc > 1 ? argv[1] : "box.png";
    try {
        vegadrv::Session s;
        const vegadrv::CallResult opened = s.openDisplay(1);
        std::printf("OpenDisplay ->%s\n", opened.report.c_str());
        s.setWindow(0, 0, 1023, 767);
        s.setViewOrigin(0, 0);
        s.setColor(12);
        s.fillRect(100, 100, 300, 200);
        s.eraseRect(110, 110, 290, 190);
        s.setColor(15);
        s.drawLine(110, 110, 290, 190);
        s.call("DrawDashedLine", {110, 190, 290, 110});
        s.drawText(10, "U1", 184, 150);
        s.writePng(png);
        return s.pixel(100, 100) == 12 ? 0 : 1;
    } catch (const vegadrv::Error& e) {
        std::fprintf(stderr, "embed: %s\n", e.what());
        return e.exitStatus();
    }
}
