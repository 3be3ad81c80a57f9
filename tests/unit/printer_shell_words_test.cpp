/*
 * Checks a table of command lines against the words split_shell_words makes of them, then three
 * unfinished lines it must refuse.
 */
#include <gtest/gtest.h>

#include "printer/shell_words.h"

using namespace testbank;

TEST(ShellWords, SplitLikeAShellWithoutExpanding) {
  using W = std::vector<std::string>;
  struct Case {
    const char* text;
    W words;
  };
  // Within double quotes \" and \$ lose the backslash but \x keeps it; '' still counts as a word.
  const Case cases[] = {
      {"lp -d QUEUE", W{"lp", "-d", "QUEUE"}},
      {"  lp\t-d  QUEUE \n", W{"lp", "-d", "QUEUE"}},
      {"lp -t 'My test'", W{"lp", "-t", "My test"}},
      {"lp -t \"a \\\"b\\\" \\$c \\x\"", W{"lp", "-t", "a \"b\" $c \\x"}},
      {"lp My\\ test", W{"lp", "My test"}},
      {"lp a\\\nb", W{"lp", "ab"}},
      {"lp ''", W{"lp", ""}},
      {"lp 'a'\"b\"c", W{"lp", "abc"}},
      {"lp 'it\\'", W{"lp", "it\\"}},
      {"lp $HOME *.txt; rm -rf / | cat", W{"lp", "$HOME", "*.txt;", "rm", "-rf", "/", "|", "cat"}},
      {"", W{}},
  };
  for (const Case& c : cases) {
    auto words = split_shell_words(c.text);
    // Stops here on a refusal, since the next line dereferences the result; empty text must give
    // an empty list, not a refusal.
    ASSERT_TRUE(words) << c.text;
    EXPECT_EQ(*words, c.words) << c.text;
  }
  for (const char* bad : {"lp 'open", "lp \"open", "lp trailing\\"})
    EXPECT_FALSE(split_shell_words(bad)) << bad;
}
