// Prints the embedded text as it is.
#include <cstdio>

extern const char fixture_text[];

int main() { return std::fputs(fixture_text, stdout) < 0 ? 1 : 0; }
