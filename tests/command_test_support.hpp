/*
 * Gives a test fixture, as a second base class, the calls to write input files, run the command
 * and look at the streams and files it leaves. All names are relative to one scratch folder that
 * lives as long as the test object.
 */
#pragma once
// Running the command in-process against a scratch folder of the test's own.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/command.hpp"
#include "scratch_dir.hpp"

namespace vegadrv::host {

class CommandRun {
public:
    // Binary mode keeps the bytes as given, since tests also store raw screens and PNG data
    // through this.
    std::string file(const std::string& name, const std::string& text) {
        const std::filesystem::path p = dir() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string path(const std::string& name) const { return (dir() / name).string(); }
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in the folder, sorted: shows any temporary file left behind.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir())) names.push_back(e.path().filename().string());
        // The directory iterator promises no order, so sorting is what lets a test compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    int run(const std::vector<std::string>& args, const std::string& input = "") {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return RunCommand(args, in, out, err);
    }

    const std::filesystem::path& dir() const { return scratch.path(); }

    ScratchDir scratch{"vegadrv_cmd_"};
    std::ostringstream out, err;
};

}  // namespace vegadrv::host
