#pragma once
// Which far call the x86 CPU is running, kept where a parent process can read
// it should the CPU library end this process: the parent names the entry in
// its message. Between calls there is no entry.

#include <stdint.h>

namespace vegadrv::host {

struct RunningCall {
    const char* entry = nullptr;  // a name from the entry table: the same address in a forked parent
    uint16_t segment = 0, offset = 0;
    uint64_t number = 0;  // the far call's number in the run, from 1
};

RunningCall& TheRunningCall();
// Moves it into memory that children forked from now on share.
void ShareRunningCallWithChildren();

}  // namespace vegadrv::host
