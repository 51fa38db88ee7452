#pragma once
// The constants of the scrambled twins. Scrambling only keeps casual readers
// from editing shipped data in a text editor; anyone with this header can
// undo it, so nothing that must stay secret is ever scrambled.

namespace ScrambleKeys {

// Every byte of a byte twin ("<file>e") is its plain byte XOR this value;
// applying it again restores the plain byte.
constexpr unsigned char TwinByteKey = 0xA7;

// Suffix that names the twin of a file.
constexpr const char* TwinSuffix = "e";

} // namespace ScrambleKeys

// Line scrambling of configuration twins ("<file>.cfge"). Each character of a
// line becomes (byte + position % ConfigLinePositionCycle + line number %
// ConfigLineNumberCycle + ConfigLineOffset) mod 256, the position counting
// the bytes of the scrambled line. A result that is one of the reserved bytes
// (bytes that would end or cut a line, or make the file look as if it began
// with a byte-order mark, and the blank) is not used: the character is
// written unchanged after two blanks instead. Since a scrambled byte is never
// a blank, two blanks in a row can only be that escape.
namespace ScrambleKeys {

constexpr int ConfigLinePositionCycle = 13;
constexpr int ConfigLineNumberCycle = 7;
constexpr unsigned char ConfigLineOffset = 0x3D;
constexpr unsigned char ConfigLineEscape = ' ';
constexpr unsigned char ConfigLineReserved[] = {0x00, 0x0A, 0x0D, 0x1A, 0x20, 0xEF};

} // namespace ScrambleKeys
