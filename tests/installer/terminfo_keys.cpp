// The byte sequence a terminal type sends for a named key, from its terminfo description. Kept in
// a file of its own: term.h's macros clash with other headers.
#include <curses.h>
#include <term.h>

#include <stdexcept>
#include <string>

namespace cork::testing {

std::string KeySequence(const std::string& term, const char* capability) {
  static std::string loaded_for;
  if (loaded_for != term) {
    int error = 0;
    if (setupterm(term.c_str(), -1, &error) != OK) throw std::runtime_error("no terminfo for " + term);
    loaded_for = term;
  }
  const char* sequence = tigetstr(capability);
  if (!sequence || sequence == reinterpret_cast<char*>(-1)) throw std::runtime_error(capability);
  return sequence;
}

}  // namespace cork::testing
