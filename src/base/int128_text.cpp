#include "base/int128_text.h"

namespace norva {

void append_int128(std::string& out, __int128 value) {
  // Work on the unsigned magnitude so the most negative value does not
  // overflow when negated.
  unsigned __int128 magnitude = static_cast<unsigned __int128>(value);
  if (value < 0) {
    out += '-';
    magnitude = ~magnitude + 1;
  }
  char buf[40];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  while (n > 0) out += buf[--n];
}

std::string int128_text(__int128 value) {
  std::string out;
  append_int128(out, value);
  return out;
}

}  // namespace norva
