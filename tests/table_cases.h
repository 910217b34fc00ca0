#pragma once
// What the table suites (parameterised tests) share: the row of a table of
// typed answers, and test names made from the rows' names, so that CTest
// and a failure show the case by its name.

#include <cctype>
#include <ostream>
#include <string>

namespace kelip::test {

// Typed lines, each ended by Enter, and the value they give.
struct AnswerCase {
  const char* name;
  const char* answers;
  int expected;
};

inline void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// A case's name as a test name: letters, digits and underscores only.
inline std::string TestName(std::string name) {
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for rows with a name.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return TestName(info.param.name);
  }
};

}  // namespace kelip::test
