// Levels 1-10, made by hand for the tutorial: plain colours, at least one pet each. Level 1 carries
// the first guides (one colour left brings the rescue tip); level 4 starts with a yellow ball and has
// a wall shot worth taking. Rows and columns count from 1 here, as the level files do.
#include "hand_made.h"

namespace levelgen {

namespace {

// Ties a level number to its text. The JSON has no field for the number, so this pairing is the
// sole record of which level a text belongs to; when an entry is moved or copied, both parts have
// to go together. It is a plain aggregate, which lets the table below be written as brace pairs in
// the order of the two fields.
struct HandMadeLevel {
  // Compared with the requested number as it stands, counting from 1. It is not an index into the
  // table, so level 1 is found by its value although it sits at position 0.
  int number;
  // Points at a string literal, which lives as long as the program, so nobody owns or frees it and
  // its characters must not be changed. The literals are raw strings closed by )json", so quotes
  // and line breaks inside need no escapes. Each text starts directly with the opening brace and
  // ends with a line break after the closing one.
  const char* json;
};
// Rules that hold in all ten texts and matter when editing one: iCount equals the number of
// entries with a colour code of 100 or more, odd rows list ten balls and even rows nine, and no
// row has a gap. In level 1, row 2, column 5 has code 103, which is kind 3 with marker 1, and in
// the 0-based cells of the level map it is (1, 4). Since each row is full, each ball hangs from
// the top row. The key "cololumn" is spelled alike in each entry, so a new ball needs the same
// spelling.
const HandMadeLevel kLevels[] = {
    {1, R"json({
  "iCount": 1,
  "fireBubble": 20,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 0}, {"row": 1, "cololumn": 2, "color": 0}, {"row": 1, "cololumn": 3, "color": 1}, {"row": 1, "cololumn": 4, "color": 1}, {"row": 1, "cololumn": 5, "color": 3}, {"row": 1, "cololumn": 6, "color": 3}, {"row": 1, "cololumn": 7, "color": 1}, {"row": 1, "cololumn": 8, "color": 1}, {"row": 1, "cololumn": 9, "color": 0}, {"row": 1, "cololumn": 10, "color": 0},
    {"row": 2, "cololumn": 1, "color": 0}, {"row": 2, "cololumn": 2, "color": 1}, {"row": 2, "cololumn": 3, "color": 1}, {"row": 2, "cololumn": 4, "color": 3}, {"row": 2, "cololumn": 5, "color": 103}, {"row": 2, "cololumn": 6, "color": 3}, {"row": 2, "cololumn": 7, "color": 1}, {"row": 2, "cololumn": 8, "color": 1}, {"row": 2, "cololumn": 9, "color": 0},
    {"row": 3, "cololumn": 1, "color": 1}, {"row": 3, "cololumn": 2, "color": 1}, {"row": 3, "cololumn": 3, "color": 0}, {"row": 3, "cololumn": 4, "color": 0}, {"row": 3, "cololumn": 5, "color": 1}, {"row": 3, "cololumn": 6, "color": 1}, {"row": 3, "cololumn": 7, "color": 0}, {"row": 3, "cololumn": 8, "color": 0}, {"row": 3, "cololumn": 9, "color": 1}, {"row": 3, "cololumn": 10, "color": 1},
    {"row": 4, "cololumn": 1, "color": 3}, {"row": 4, "cololumn": 2, "color": 1}, {"row": 4, "cololumn": 3, "color": 1}, {"row": 4, "cololumn": 4, "color": 3}, {"row": 4, "cololumn": 5, "color": 3}, {"row": 4, "cololumn": 6, "color": 3}, {"row": 4, "cololumn": 7, "color": 0}, {"row": 4, "cololumn": 8, "color": 0}, {"row": 4, "cololumn": 9, "color": 1}
  ]
}
)json"},
    {2, R"json({
  "iCount": 2,
  "fireBubble": 22,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 2}, {"row": 1, "cololumn": 2, "color": 2}, {"row": 1, "cololumn": 3, "color": 0}, {"row": 1, "cololumn": 4, "color": 0}, {"row": 1, "cololumn": 5, "color": 1}, {"row": 1, "cololumn": 6, "color": 1}, {"row": 1, "cololumn": 7, "color": 0}, {"row": 1, "cololumn": 8, "color": 0}, {"row": 1, "cololumn": 9, "color": 2}, {"row": 1, "cololumn": 10, "color": 2},
    {"row": 2, "cololumn": 1, "color": 2}, {"row": 2, "cololumn": 2, "color": 0}, {"row": 2, "cololumn": 3, "color": 0}, {"row": 2, "cololumn": 4, "color": 1}, {"row": 2, "cololumn": 5, "color": 101}, {"row": 2, "cololumn": 6, "color": 1}, {"row": 2, "cololumn": 7, "color": 0}, {"row": 2, "cololumn": 8, "color": 0}, {"row": 2, "cololumn": 9, "color": 2},
    {"row": 3, "cololumn": 1, "color": 3}, {"row": 3, "cololumn": 2, "color": 3}, {"row": 3, "cololumn": 3, "color": 2}, {"row": 3, "cololumn": 4, "color": 2}, {"row": 3, "cololumn": 5, "color": 0}, {"row": 3, "cololumn": 6, "color": 0}, {"row": 3, "cololumn": 7, "color": 2}, {"row": 3, "cololumn": 8, "color": 2}, {"row": 3, "cololumn": 9, "color": 3}, {"row": 3, "cololumn": 10, "color": 3},
    {"row": 4, "cololumn": 1, "color": 3}, {"row": 4, "cololumn": 2, "color": 2}, {"row": 4, "cololumn": 3, "color": 102}, {"row": 4, "cololumn": 4, "color": 0}, {"row": 4, "cololumn": 5, "color": 0}, {"row": 4, "cololumn": 6, "color": 0}, {"row": 4, "cololumn": 7, "color": 2}, {"row": 4, "cololumn": 8, "color": 3}, {"row": 4, "cololumn": 9, "color": 3},
    {"row": 5, "cololumn": 1, "color": 1}, {"row": 5, "cololumn": 2, "color": 1}, {"row": 5, "cololumn": 3, "color": 3}, {"row": 5, "cololumn": 4, "color": 3}, {"row": 5, "cololumn": 5, "color": 2}, {"row": 5, "cololumn": 6, "color": 2}, {"row": 5, "cololumn": 7, "color": 3}, {"row": 5, "cololumn": 8, "color": 3}, {"row": 5, "cololumn": 9, "color": 1}, {"row": 5, "cololumn": 10, "color": 1}
  ]
}
)json"},
    {3, R"json({
  "iCount": 2,
  "fireBubble": 24,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 0}, {"row": 1, "cololumn": 2, "color": 0}, {"row": 1, "cololumn": 3, "color": 0}, {"row": 1, "cololumn": 4, "color": 1}, {"row": 1, "cololumn": 5, "color": 1}, {"row": 1, "cololumn": 6, "color": 2}, {"row": 1, "cololumn": 7, "color": 2}, {"row": 1, "cololumn": 8, "color": 3}, {"row": 1, "cololumn": 9, "color": 3}, {"row": 1, "cololumn": 10, "color": 3},
    {"row": 2, "cololumn": 1, "color": 0}, {"row": 2, "cololumn": 2, "color": 0}, {"row": 2, "cololumn": 3, "color": 1}, {"row": 2, "cololumn": 4, "color": 1}, {"row": 2, "cololumn": 5, "color": 2}, {"row": 2, "cololumn": 6, "color": 2}, {"row": 2, "cololumn": 7, "color": 3}, {"row": 2, "cololumn": 8, "color": 3}, {"row": 2, "cololumn": 9, "color": 3},
    {"row": 3, "cololumn": 1, "color": 1}, {"row": 3, "cololumn": 2, "color": 1}, {"row": 3, "cololumn": 3, "color": 2}, {"row": 3, "cololumn": 4, "color": 2}, {"row": 3, "cololumn": 5, "color": 103}, {"row": 3, "cololumn": 6, "color": 3}, {"row": 3, "cololumn": 7, "color": 0}, {"row": 3, "cololumn": 8, "color": 0}, {"row": 3, "cololumn": 9, "color": 1}, {"row": 3, "cololumn": 10, "color": 1},
    {"row": 4, "cololumn": 1, "color": 1}, {"row": 4, "cololumn": 2, "color": 2}, {"row": 4, "cololumn": 3, "color": 2}, {"row": 4, "cololumn": 4, "color": 3}, {"row": 4, "cololumn": 5, "color": 3}, {"row": 4, "cololumn": 6, "color": 0}, {"row": 4, "cololumn": 7, "color": 0}, {"row": 4, "cololumn": 8, "color": 1}, {"row": 4, "cololumn": 9, "color": 1},
    {"row": 5, "cololumn": 1, "color": 2}, {"row": 5, "cololumn": 2, "color": 2}, {"row": 5, "cololumn": 3, "color": 100}, {"row": 5, "cololumn": 4, "color": 0}, {"row": 5, "cololumn": 5, "color": 1}, {"row": 5, "cololumn": 6, "color": 1}, {"row": 5, "cololumn": 7, "color": 2}, {"row": 5, "cololumn": 8, "color": 2}, {"row": 5, "cololumn": 9, "color": 3}, {"row": 5, "cololumn": 10, "color": 3}
  ]
}
)json"},
    {4, R"json({
  "iCount": 2,
  "fireBubble": 25,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 1}, {"row": 1, "cololumn": 2, "color": 1}, {"row": 1, "cololumn": 3, "color": 2}, {"row": 1, "cololumn": 4, "color": 2}, {"row": 1, "cololumn": 5, "color": 0}, {"row": 1, "cololumn": 6, "color": 0}, {"row": 1, "cololumn": 7, "color": 2}, {"row": 1, "cololumn": 8, "color": 2}, {"row": 1, "cololumn": 9, "color": 1}, {"row": 1, "cololumn": 10, "color": 1},
    {"row": 2, "cololumn": 1, "color": 1}, {"row": 2, "cololumn": 2, "color": 2}, {"row": 2, "cololumn": 3, "color": 2}, {"row": 2, "cololumn": 4, "color": 0}, {"row": 2, "cololumn": 5, "color": 100}, {"row": 2, "cololumn": 6, "color": 0}, {"row": 2, "cololumn": 7, "color": 2}, {"row": 2, "cololumn": 8, "color": 2}, {"row": 2, "cololumn": 9, "color": 1},
    {"row": 3, "cololumn": 1, "color": 3}, {"row": 3, "cololumn": 2, "color": 3}, {"row": 3, "cololumn": 3, "color": 1}, {"row": 3, "cololumn": 4, "color": 1}, {"row": 3, "cololumn": 5, "color": 2}, {"row": 3, "cololumn": 6, "color": 2}, {"row": 3, "cololumn": 7, "color": 1}, {"row": 3, "cololumn": 8, "color": 1}, {"row": 3, "cololumn": 9, "color": 3}, {"row": 3, "cololumn": 10, "color": 3},
    {"row": 4, "cololumn": 1, "color": 3}, {"row": 4, "cololumn": 2, "color": 1}, {"row": 4, "cololumn": 3, "color": 1}, {"row": 4, "cololumn": 4, "color": 2}, {"row": 4, "cololumn": 5, "color": 2}, {"row": 4, "cololumn": 6, "color": 2}, {"row": 4, "cololumn": 7, "color": 1}, {"row": 4, "cololumn": 8, "color": 1}, {"row": 4, "cololumn": 9, "color": 3},
    {"row": 5, "cololumn": 1, "color": 0}, {"row": 5, "cololumn": 2, "color": 0}, {"row": 5, "cololumn": 3, "color": 3}, {"row": 5, "cololumn": 4, "color": 3}, {"row": 5, "cololumn": 5, "color": 1}, {"row": 5, "cololumn": 6, "color": 1}, {"row": 5, "cololumn": 7, "color": 3}, {"row": 5, "cololumn": 8, "color": 3}, {"row": 5, "cololumn": 9, "color": 100}, {"row": 5, "cololumn": 10, "color": 0},
    {"row": 6, "cololumn": 1, "color": 0}, {"row": 6, "cololumn": 2, "color": 3}, {"row": 6, "cololumn": 3, "color": 3}, {"row": 6, "cololumn": 4, "color": 1}, {"row": 6, "cololumn": 5, "color": 1}, {"row": 6, "cololumn": 6, "color": 1}, {"row": 6, "cololumn": 7, "color": 3}, {"row": 6, "cololumn": 8, "color": 3}, {"row": 6, "cololumn": 9, "color": 0}
  ]
}
)json"},
    {5, R"json({
  "iCount": 3,
  "fireBubble": 25,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 4}, {"row": 1, "cololumn": 2, "color": 4}, {"row": 1, "cololumn": 3, "color": 0}, {"row": 1, "cololumn": 4, "color": 0}, {"row": 1, "cololumn": 5, "color": 1}, {"row": 1, "cololumn": 6, "color": 1}, {"row": 1, "cololumn": 7, "color": 2}, {"row": 1, "cololumn": 8, "color": 2}, {"row": 1, "cololumn": 9, "color": 3}, {"row": 1, "cololumn": 10, "color": 3},
    {"row": 2, "cololumn": 1, "color": 4}, {"row": 2, "cololumn": 2, "color": 0}, {"row": 2, "cololumn": 3, "color": 0}, {"row": 2, "cololumn": 4, "color": 1}, {"row": 2, "cololumn": 5, "color": 101}, {"row": 2, "cololumn": 6, "color": 2}, {"row": 2, "cololumn": 7, "color": 2}, {"row": 2, "cololumn": 8, "color": 3}, {"row": 2, "cololumn": 9, "color": 3},
    {"row": 3, "cololumn": 1, "color": 2}, {"row": 3, "cololumn": 2, "color": 2}, {"row": 3, "cololumn": 3, "color": 4}, {"row": 3, "cololumn": 4, "color": 4}, {"row": 3, "cololumn": 5, "color": 0}, {"row": 3, "cololumn": 6, "color": 0}, {"row": 3, "cololumn": 7, "color": 1}, {"row": 3, "cololumn": 8, "color": 1}, {"row": 3, "cololumn": 9, "color": 2}, {"row": 3, "cololumn": 10, "color": 2},
    {"row": 4, "cololumn": 1, "color": 2}, {"row": 4, "cololumn": 2, "color": 4}, {"row": 4, "cololumn": 3, "color": 4}, {"row": 4, "cololumn": 4, "color": 0}, {"row": 4, "cololumn": 5, "color": 0}, {"row": 4, "cololumn": 6, "color": 1}, {"row": 4, "cololumn": 7, "color": 1}, {"row": 4, "cololumn": 8, "color": 102}, {"row": 4, "cololumn": 9, "color": 2},
    {"row": 5, "cololumn": 1, "color": 3}, {"row": 5, "cololumn": 2, "color": 3}, {"row": 5, "cololumn": 3, "color": 2}, {"row": 5, "cololumn": 4, "color": 2}, {"row": 5, "cololumn": 5, "color": 4}, {"row": 5, "cololumn": 6, "color": 4}, {"row": 5, "cololumn": 7, "color": 0}, {"row": 5, "cololumn": 8, "color": 0}, {"row": 5, "cololumn": 9, "color": 1}, {"row": 5, "cololumn": 10, "color": 1},
    {"row": 6, "cololumn": 1, "color": 3}, {"row": 6, "cololumn": 2, "color": 2}, {"row": 6, "cololumn": 3, "color": 102}, {"row": 6, "cololumn": 4, "color": 4}, {"row": 6, "cololumn": 5, "color": 4}, {"row": 6, "cololumn": 6, "color": 0}, {"row": 6, "cololumn": 7, "color": 0}, {"row": 6, "cololumn": 8, "color": 1}, {"row": 6, "cololumn": 9, "color": 1}
  ]
}
)json"},
    {6, R"json({
  "iCount": 3,
  "fireBubble": 28,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 0}, {"row": 1, "cololumn": 2, "color": 0}, {"row": 1, "cololumn": 3, "color": 1}, {"row": 1, "cololumn": 4, "color": 1}, {"row": 1, "cololumn": 5, "color": 2}, {"row": 1, "cololumn": 6, "color": 2}, {"row": 1, "cololumn": 7, "color": 3}, {"row": 1, "cololumn": 8, "color": 3}, {"row": 1, "cololumn": 9, "color": 4}, {"row": 1, "cololumn": 10, "color": 4},
    {"row": 2, "cololumn": 1, "color": 0}, {"row": 2, "cololumn": 2, "color": 1}, {"row": 2, "cololumn": 3, "color": 1}, {"row": 2, "cololumn": 4, "color": 2}, {"row": 2, "cololumn": 5, "color": 102}, {"row": 2, "cololumn": 6, "color": 3}, {"row": 2, "cololumn": 7, "color": 3}, {"row": 2, "cololumn": 8, "color": 4}, {"row": 2, "cololumn": 9, "color": 4},
    {"row": 3, "cololumn": 1, "color": 4}, {"row": 3, "cololumn": 2, "color": 4}, {"row": 3, "cololumn": 3, "color": 0}, {"row": 3, "cololumn": 4, "color": 0}, {"row": 3, "cololumn": 5, "color": 1}, {"row": 3, "cololumn": 6, "color": 1}, {"row": 3, "cololumn": 7, "color": 2}, {"row": 3, "cololumn": 8, "color": 2}, {"row": 3, "cololumn": 9, "color": 3}, {"row": 3, "cololumn": 10, "color": 3},
    {"row": 4, "cololumn": 1, "color": 4}, {"row": 4, "cololumn": 2, "color": 0}, {"row": 4, "cololumn": 3, "color": 0}, {"row": 4, "cololumn": 4, "color": 1}, {"row": 4, "cololumn": 5, "color": 1}, {"row": 4, "cololumn": 6, "color": 2}, {"row": 4, "cololumn": 7, "color": 2}, {"row": 4, "cololumn": 8, "color": 3}, {"row": 4, "cololumn": 9, "color": 3},
    {"row": 5, "cololumn": 1, "color": 3}, {"row": 5, "cololumn": 2, "color": 3}, {"row": 5, "cololumn": 3, "color": 104}, {"row": 5, "cololumn": 4, "color": 4}, {"row": 5, "cololumn": 5, "color": 0}, {"row": 5, "cololumn": 6, "color": 0}, {"row": 5, "cololumn": 7, "color": 1}, {"row": 5, "cololumn": 8, "color": 1}, {"row": 5, "cololumn": 9, "color": 2}, {"row": 5, "cololumn": 10, "color": 2},
    {"row": 6, "cololumn": 1, "color": 3}, {"row": 6, "cololumn": 2, "color": 4}, {"row": 6, "cololumn": 3, "color": 4}, {"row": 6, "cololumn": 4, "color": 0}, {"row": 6, "cololumn": 5, "color": 0}, {"row": 6, "cololumn": 6, "color": 1}, {"row": 6, "cololumn": 7, "color": 101}, {"row": 6, "cololumn": 8, "color": 2}, {"row": 6, "cololumn": 9, "color": 2},
    {"row": 7, "cololumn": 1, "color": 2}, {"row": 7, "cololumn": 2, "color": 2}, {"row": 7, "cololumn": 3, "color": 3}, {"row": 7, "cololumn": 4, "color": 3}, {"row": 7, "cololumn": 5, "color": 4}, {"row": 7, "cololumn": 6, "color": 4}, {"row": 7, "cololumn": 7, "color": 0}, {"row": 7, "cololumn": 8, "color": 0}, {"row": 7, "cololumn": 9, "color": 1}, {"row": 7, "cololumn": 10, "color": 1}
  ]
}
)json"},
    {7, R"json({
  "iCount": 3,
  "fireBubble": 28,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 3}, {"row": 1, "cololumn": 2, "color": 3}, {"row": 1, "cololumn": 3, "color": 3}, {"row": 1, "cololumn": 4, "color": 4}, {"row": 1, "cololumn": 5, "color": 4}, {"row": 1, "cololumn": 6, "color": 4}, {"row": 1, "cololumn": 7, "color": 1}, {"row": 1, "cololumn": 8, "color": 1}, {"row": 1, "cololumn": 9, "color": 1}, {"row": 1, "cololumn": 10, "color": 0},
    {"row": 2, "cololumn": 1, "color": 3}, {"row": 2, "cololumn": 2, "color": 3}, {"row": 2, "cololumn": 3, "color": 4}, {"row": 2, "cololumn": 4, "color": 4}, {"row": 2, "cololumn": 5, "color": 104}, {"row": 2, "cololumn": 6, "color": 1}, {"row": 2, "cololumn": 7, "color": 1}, {"row": 2, "cololumn": 8, "color": 0}, {"row": 2, "cololumn": 9, "color": 0},
    {"row": 3, "cololumn": 1, "color": 2}, {"row": 3, "cololumn": 2, "color": 2}, {"row": 3, "cololumn": 3, "color": 2}, {"row": 3, "cololumn": 4, "color": 3}, {"row": 3, "cololumn": 5, "color": 3}, {"row": 3, "cololumn": 6, "color": 4}, {"row": 3, "cololumn": 7, "color": 4}, {"row": 3, "cololumn": 8, "color": 1}, {"row": 3, "cololumn": 9, "color": 1}, {"row": 3, "cololumn": 10, "color": 0},
    {"row": 4, "cololumn": 1, "color": 2}, {"row": 4, "cololumn": 2, "color": 2}, {"row": 4, "cololumn": 3, "color": 3}, {"row": 4, "cololumn": 4, "color": 3}, {"row": 4, "cololumn": 5, "color": 4}, {"row": 4, "cololumn": 6, "color": 4}, {"row": 4, "cololumn": 7, "color": 1}, {"row": 4, "cololumn": 8, "color": 1}, {"row": 4, "cololumn": 9, "color": 0},
    {"row": 5, "cololumn": 1, "color": 0}, {"row": 5, "cololumn": 2, "color": 0}, {"row": 5, "cololumn": 3, "color": 102}, {"row": 5, "cololumn": 4, "color": 2}, {"row": 5, "cololumn": 5, "color": 3}, {"row": 5, "cololumn": 6, "color": 3}, {"row": 5, "cololumn": 7, "color": 4}, {"row": 5, "cololumn": 8, "color": 4}, {"row": 5, "cololumn": 9, "color": 1}, {"row": 5, "cololumn": 10, "color": 1},
    {"row": 6, "cololumn": 1, "color": 0}, {"row": 6, "cololumn": 2, "color": 0}, {"row": 6, "cololumn": 3, "color": 2}, {"row": 6, "cololumn": 4, "color": 2}, {"row": 6, "cololumn": 5, "color": 3}, {"row": 6, "cololumn": 6, "color": 3}, {"row": 6, "cololumn": 7, "color": 4}, {"row": 6, "cololumn": 8, "color": 104}, {"row": 6, "cololumn": 9, "color": 1},
    {"row": 7, "cololumn": 1, "color": 1}, {"row": 7, "cololumn": 2, "color": 1}, {"row": 7, "cololumn": 3, "color": 0}, {"row": 7, "cololumn": 4, "color": 0}, {"row": 7, "cololumn": 5, "color": 2}, {"row": 7, "cololumn": 6, "color": 2}, {"row": 7, "cololumn": 7, "color": 3}, {"row": 7, "cololumn": 8, "color": 3}, {"row": 7, "cololumn": 9, "color": 4}, {"row": 7, "cololumn": 10, "color": 4}
  ]
}
)json"},
    {8, R"json({
  "iCount": 3,
  "fireBubble": 30,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 4}, {"row": 1, "cololumn": 2, "color": 4}, {"row": 1, "cololumn": 3, "color": 3}, {"row": 1, "cololumn": 4, "color": 3}, {"row": 1, "cololumn": 5, "color": 2}, {"row": 1, "cololumn": 6, "color": 2}, {"row": 1, "cololumn": 7, "color": 1}, {"row": 1, "cololumn": 8, "color": 1}, {"row": 1, "cololumn": 9, "color": 0}, {"row": 1, "cololumn": 10, "color": 0},
    {"row": 2, "cololumn": 1, "color": 4}, {"row": 2, "cololumn": 2, "color": 3}, {"row": 2, "cololumn": 3, "color": 3}, {"row": 2, "cololumn": 4, "color": 2}, {"row": 2, "cololumn": 5, "color": 102}, {"row": 2, "cololumn": 6, "color": 1}, {"row": 2, "cololumn": 7, "color": 1}, {"row": 2, "cololumn": 8, "color": 0}, {"row": 2, "cololumn": 9, "color": 0},
    {"row": 3, "cololumn": 1, "color": 0}, {"row": 3, "cololumn": 2, "color": 0}, {"row": 3, "cololumn": 3, "color": 4}, {"row": 3, "cololumn": 4, "color": 4}, {"row": 3, "cololumn": 5, "color": 3}, {"row": 3, "cololumn": 6, "color": 3}, {"row": 3, "cololumn": 7, "color": 2}, {"row": 3, "cololumn": 8, "color": 2}, {"row": 3, "cololumn": 9, "color": 1}, {"row": 3, "cololumn": 10, "color": 1},
    {"row": 4, "cololumn": 1, "color": 0}, {"row": 4, "cololumn": 2, "color": 4}, {"row": 4, "cololumn": 3, "color": 4}, {"row": 4, "cololumn": 4, "color": 3}, {"row": 4, "cololumn": 5, "color": 3}, {"row": 4, "cololumn": 6, "color": 2}, {"row": 4, "cololumn": 7, "color": 2}, {"row": 4, "cololumn": 8, "color": 1}, {"row": 4, "cololumn": 9, "color": 1},
    {"row": 5, "cololumn": 1, "color": 1}, {"row": 5, "cololumn": 2, "color": 1}, {"row": 5, "cololumn": 3, "color": 0}, {"row": 5, "cololumn": 4, "color": 0}, {"row": 5, "cololumn": 5, "color": 104}, {"row": 5, "cololumn": 6, "color": 4}, {"row": 5, "cololumn": 7, "color": 3}, {"row": 5, "cololumn": 8, "color": 3}, {"row": 5, "cololumn": 9, "color": 2}, {"row": 5, "cololumn": 10, "color": 2},
    {"row": 6, "cololumn": 1, "color": 1}, {"row": 6, "cololumn": 2, "color": 0}, {"row": 6, "cololumn": 3, "color": 0}, {"row": 6, "cololumn": 4, "color": 4}, {"row": 6, "cololumn": 5, "color": 4}, {"row": 6, "cololumn": 6, "color": 3}, {"row": 6, "cololumn": 7, "color": 3}, {"row": 6, "cololumn": 8, "color": 2}, {"row": 6, "cololumn": 9, "color": 2},
    {"row": 7, "cololumn": 1, "color": 2}, {"row": 7, "cololumn": 2, "color": 2}, {"row": 7, "cololumn": 3, "color": 1}, {"row": 7, "cololumn": 4, "color": 1}, {"row": 7, "cololumn": 5, "color": 0}, {"row": 7, "cololumn": 6, "color": 0}, {"row": 7, "cololumn": 7, "color": 4}, {"row": 7, "cololumn": 8, "color": 4}, {"row": 7, "cololumn": 9, "color": 103}, {"row": 7, "cololumn": 10, "color": 3},
    {"row": 8, "cololumn": 1, "color": 2}, {"row": 8, "cololumn": 2, "color": 1}, {"row": 8, "cololumn": 3, "color": 1}, {"row": 8, "cololumn": 4, "color": 0}, {"row": 8, "cololumn": 5, "color": 0}, {"row": 8, "cololumn": 6, "color": 4}, {"row": 8, "cololumn": 7, "color": 4}, {"row": 8, "cololumn": 8, "color": 3}, {"row": 8, "cololumn": 9, "color": 3}
  ]
}
)json"},
    {9, R"json({
  "iCount": 4,
  "fireBubble": 30,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 5}, {"row": 1, "cololumn": 2, "color": 5}, {"row": 1, "cololumn": 3, "color": 0}, {"row": 1, "cololumn": 4, "color": 0}, {"row": 1, "cololumn": 5, "color": 1}, {"row": 1, "cololumn": 6, "color": 1}, {"row": 1, "cololumn": 7, "color": 2}, {"row": 1, "cololumn": 8, "color": 2}, {"row": 1, "cololumn": 9, "color": 3}, {"row": 1, "cololumn": 10, "color": 3},
    {"row": 2, "cololumn": 1, "color": 5}, {"row": 2, "cololumn": 2, "color": 0}, {"row": 2, "cololumn": 3, "color": 0}, {"row": 2, "cololumn": 4, "color": 1}, {"row": 2, "cololumn": 5, "color": 101}, {"row": 2, "cololumn": 6, "color": 2}, {"row": 2, "cololumn": 7, "color": 2}, {"row": 2, "cololumn": 8, "color": 3}, {"row": 2, "cololumn": 9, "color": 3},
    {"row": 3, "cololumn": 1, "color": 4}, {"row": 3, "cololumn": 2, "color": 4}, {"row": 3, "cololumn": 3, "color": 5}, {"row": 3, "cololumn": 4, "color": 5}, {"row": 3, "cololumn": 5, "color": 0}, {"row": 3, "cololumn": 6, "color": 0}, {"row": 3, "cololumn": 7, "color": 1}, {"row": 3, "cololumn": 8, "color": 1}, {"row": 3, "cololumn": 9, "color": 2}, {"row": 3, "cololumn": 10, "color": 2},
    {"row": 4, "cololumn": 1, "color": 4}, {"row": 4, "cololumn": 2, "color": 5}, {"row": 4, "cololumn": 3, "color": 5}, {"row": 4, "cololumn": 4, "color": 0}, {"row": 4, "cololumn": 5, "color": 0}, {"row": 4, "cololumn": 6, "color": 1}, {"row": 4, "cololumn": 7, "color": 1}, {"row": 4, "cololumn": 8, "color": 2}, {"row": 4, "cololumn": 9, "color": 2},
    {"row": 5, "cololumn": 1, "color": 3}, {"row": 5, "cololumn": 2, "color": 3}, {"row": 5, "cololumn": 3, "color": 4}, {"row": 5, "cololumn": 4, "color": 4}, {"row": 5, "cololumn": 5, "color": 105}, {"row": 5, "cololumn": 6, "color": 5}, {"row": 5, "cololumn": 7, "color": 0}, {"row": 5, "cololumn": 8, "color": 0}, {"row": 5, "cololumn": 9, "color": 1}, {"row": 5, "cololumn": 10, "color": 1},
    {"row": 6, "cololumn": 1, "color": 3}, {"row": 6, "cololumn": 2, "color": 4}, {"row": 6, "cololumn": 3, "color": 4}, {"row": 6, "cololumn": 4, "color": 5}, {"row": 6, "cololumn": 5, "color": 5}, {"row": 6, "cololumn": 6, "color": 0}, {"row": 6, "cololumn": 7, "color": 0}, {"row": 6, "cololumn": 8, "color": 101}, {"row": 6, "cololumn": 9, "color": 1},
    {"row": 7, "cololumn": 1, "color": 2}, {"row": 7, "cololumn": 2, "color": 2}, {"row": 7, "cololumn": 3, "color": 3}, {"row": 7, "cololumn": 4, "color": 3}, {"row": 7, "cololumn": 5, "color": 4}, {"row": 7, "cololumn": 6, "color": 4}, {"row": 7, "cololumn": 7, "color": 5}, {"row": 7, "cololumn": 8, "color": 5}, {"row": 7, "cololumn": 9, "color": 0}, {"row": 7, "cololumn": 10, "color": 0},
    {"row": 8, "cololumn": 1, "color": 2}, {"row": 8, "cololumn": 2, "color": 103}, {"row": 8, "cololumn": 3, "color": 3}, {"row": 8, "cololumn": 4, "color": 4}, {"row": 8, "cololumn": 5, "color": 4}, {"row": 8, "cololumn": 6, "color": 5}, {"row": 8, "cololumn": 7, "color": 5}, {"row": 8, "cololumn": 8, "color": 0}, {"row": 8, "cololumn": 9, "color": 0}
  ]
}
)json"},
    {10, R"json({
  "iCount": 4,
  "fireBubble": 32,
  "targetBubble": [
    {"row": 1, "cololumn": 1, "color": 0}, {"row": 1, "cololumn": 2, "color": 0}, {"row": 1, "cololumn": 3, "color": 1}, {"row": 1, "cololumn": 4, "color": 1}, {"row": 1, "cololumn": 5, "color": 2}, {"row": 1, "cololumn": 6, "color": 2}, {"row": 1, "cololumn": 7, "color": 3}, {"row": 1, "cololumn": 8, "color": 3}, {"row": 1, "cololumn": 9, "color": 4}, {"row": 1, "cololumn": 10, "color": 4},
    {"row": 2, "cololumn": 1, "color": 0}, {"row": 2, "cololumn": 2, "color": 1}, {"row": 2, "cololumn": 3, "color": 1}, {"row": 2, "cololumn": 4, "color": 2}, {"row": 2, "cololumn": 5, "color": 102}, {"row": 2, "cololumn": 6, "color": 3}, {"row": 2, "cololumn": 7, "color": 3}, {"row": 2, "cololumn": 8, "color": 4}, {"row": 2, "cololumn": 9, "color": 4},
    {"row": 3, "cololumn": 1, "color": 5}, {"row": 3, "cololumn": 2, "color": 5}, {"row": 3, "cololumn": 3, "color": 0}, {"row": 3, "cololumn": 4, "color": 0}, {"row": 3, "cololumn": 5, "color": 1}, {"row": 3, "cololumn": 6, "color": 1}, {"row": 3, "cololumn": 7, "color": 2}, {"row": 3, "cololumn": 8, "color": 2}, {"row": 3, "cololumn": 9, "color": 3}, {"row": 3, "cololumn": 10, "color": 3},
    {"row": 4, "cololumn": 1, "color": 5}, {"row": 4, "cololumn": 2, "color": 0}, {"row": 4, "cololumn": 3, "color": 0}, {"row": 4, "cololumn": 4, "color": 1}, {"row": 4, "cololumn": 5, "color": 1}, {"row": 4, "cololumn": 6, "color": 2}, {"row": 4, "cololumn": 7, "color": 2}, {"row": 4, "cololumn": 8, "color": 3}, {"row": 4, "cololumn": 9, "color": 3},
    {"row": 5, "cololumn": 1, "color": 4}, {"row": 5, "cololumn": 2, "color": 4}, {"row": 5, "cololumn": 3, "color": 5}, {"row": 5, "cololumn": 4, "color": 5}, {"row": 5, "cololumn": 5, "color": 100}, {"row": 5, "cololumn": 6, "color": 0}, {"row": 5, "cololumn": 7, "color": 1}, {"row": 5, "cololumn": 8, "color": 1}, {"row": 5, "cololumn": 9, "color": 2}, {"row": 5, "cololumn": 10, "color": 2},
    {"row": 6, "cololumn": 1, "color": 4}, {"row": 6, "cololumn": 2, "color": 5}, {"row": 6, "cololumn": 3, "color": 5}, {"row": 6, "cololumn": 4, "color": 0}, {"row": 6, "cololumn": 5, "color": 0}, {"row": 6, "cololumn": 6, "color": 1}, {"row": 6, "cololumn": 7, "color": 1}, {"row": 6, "cololumn": 8, "color": 2}, {"row": 6, "cololumn": 9, "color": 2},
    {"row": 7, "cololumn": 1, "color": 3}, {"row": 7, "cololumn": 2, "color": 3}, {"row": 7, "cololumn": 3, "color": 4}, {"row": 7, "cololumn": 4, "color": 4}, {"row": 7, "cololumn": 5, "color": 5}, {"row": 7, "cololumn": 6, "color": 5}, {"row": 7, "cololumn": 7, "color": 0}, {"row": 7, "cololumn": 8, "color": 0}, {"row": 7, "cololumn": 9, "color": 101}, {"row": 7, "cololumn": 10, "color": 1},
    {"row": 8, "cololumn": 1, "color": 3}, {"row": 8, "cololumn": 2, "color": 4}, {"row": 8, "cololumn": 3, "color": 4}, {"row": 8, "cololumn": 4, "color": 5}, {"row": 8, "cololumn": 5, "color": 5}, {"row": 8, "cololumn": 6, "color": 0}, {"row": 8, "cololumn": 7, "color": 0}, {"row": 8, "cololumn": 8, "color": 1}, {"row": 8, "cololumn": 9, "color": 1},
    {"row": 9, "cololumn": 1, "color": 2}, {"row": 9, "cololumn": 2, "color": 2}, {"row": 9, "cololumn": 3, "color": 3}, {"row": 9, "cololumn": 4, "color": 3}, {"row": 9, "cololumn": 5, "color": 4}, {"row": 9, "cololumn": 6, "color": 4}, {"row": 9, "cololumn": 7, "color": 5}, {"row": 9, "cololumn": 8, "color": 5}, {"row": 9, "cololumn": 9, "color": 0}, {"row": 9, "cololumn": 10, "color": 0},
    {"row": 10, "cololumn": 1, "color": 2}, {"row": 10, "cololumn": 2, "color": 103}, {"row": 10, "cololumn": 3, "color": 3}, {"row": 10, "cololumn": 4, "color": 4}, {"row": 10, "cololumn": 5, "color": 4}, {"row": 10, "cololumn": 6, "color": 5}, {"row": 10, "cololumn": 7, "color": 5}, {"row": 10, "cololumn": 8, "color": 0}, {"row": 10, "cololumn": 9, "color": 0},
    {"row": 11, "cololumn": 1, "color": 1}, {"row": 11, "cololumn": 2, "color": 1}, {"row": 11, "cololumn": 3, "color": 2}, {"row": 11, "cololumn": 4, "color": 2}, {"row": 11, "cololumn": 5, "color": 3}, {"row": 11, "cololumn": 6, "color": 3}, {"row": 11, "cololumn": 7, "color": 4}, {"row": 11, "cololumn": 8, "color": 4}, {"row": 11, "cololumn": 9, "color": 5}, {"row": 11, "cololumn": 10, "color": 5}
  ]
}
)json"},
};

}  // namespace

// Gives out the stored text itself, neither parsed nor copied, so the caller gets JSON with rows
// and columns counting from 1 and must subtract 1 from both before using them as level map cells.
// The pointer stays valid for the whole run, and repeated calls with the same number give the same
// pointer. This function sits outside the unnamed namespace because it is the one way to reach the
// table from other source files.
const char* handMadeLevel(int number) {
  // A linear search is enough for ten entries, and it frees the table from any order: an entry can
  // be added anywhere, and the loop takes in the new length by itself. If two entries had the same
  // number, the earlier one would win and the later would never be returned. The reference avoids
  // copying the struct, and the pointer returned is the literal's, not one into the loop variable.
  for (const HandMadeLevel& l : kLevels)
    if (l.number == number) return l.json;
  // Reached for any number without an entry, such as 0, 11 or a negative one. Null is the only
  // sign of that, so callers have to test the result before reading it or building a std::string
  // from it.
  return nullptr;
}

}  // namespace levelgen
