#pragma once
// `vegadrv entries`: the entries' vocabulary, from the core's entry table and
// the host's words for it.

#include <iosfwd>
#include <string>

namespace vegadrv::host {

// Every entry, one a line: slot, name, result, bytes removed, parameters.
void WriteEntryList(std::ostream& out);

// One entry (its name in any letter case): what it does, its parameters and
// the values they take. False, with nothing written, when there is no such
// entry.
bool WriteEntryDescription(std::ostream& out, const std::string& name);

// docs/entries.md.
void WriteEntriesMarkdown(std::ostream& out);

// A parameter's kind as the list shows it: word, byte, or what a far pointer
// takes (string, pstring, pairs, bytes, out).
std::string ParamKindText(int slot, int param);

}  // namespace vegadrv::host
