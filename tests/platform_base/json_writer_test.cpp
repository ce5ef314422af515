/*
 * Pins the exact text of a JSON writer. Chained calls fill a fresh writer and the whole of text()
 * is compared, so a misplaced comma or a changed number format fails.
 */
#include "platform/base/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

TEST(JsonWriter, NestsWithCommasInEveryContainer) {
    JsonWriter w;
    // An empty {} or [] counts as an element too: the next one needs a comma before it, the first
    // in a container none.
    w.beginObject().field("a", 1).beginArray("list");
    w.value(int64_t{-5}).value(uint64_t{18446744073709551615u}).value(true);
    w.beginObject().endObject().beginArray().endArray();
    w.endArray().key("o").beginObject().field("s", "x").field("b", false).endObject();
    w.endObject();
    EXPECT_EQ(w.text(),
              R"({"a":1,"list":[-5,18446744073709551615,true,{},[]],"o":{"s":"x","b":false}})");
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlBytes) {
    JsonWriter w;
    w.value("q\"b\\n\nr\rt\t\x01\x1f ж");
    EXPECT_EQ(w.text(), R"("q\"b\\n\nr\rt\t\u0001\u001f ж")");
}

TEST(JsonWriter, DoublesPrintWholeWithinNoiseElseTwoDecimals) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {45.0, "45"},
        {45.0000001, "45"},
        {-3.999, "-4"},
        {-0.001, "0"},
        {0.5, "0.50"},
        {-12.345, "-12.35"},
        {1e15, "1000000000000000.00"},
        {NAN, "null"},
        {INFINITY, "null"},
        {-INFINITY, "null"},
    };
    // Distance from a whole number decides: -3.999 is 0.001 away and prints as -4, 0.5 keeps its
    // decimals. -0.001 must also lose its sign.
    for (const Case& c : cases) {
        JsonWriter w;
        w.value(c.value);
        EXPECT_EQ(w.text(), c.text) << c.value;
    }
    JsonWriter floats;
    floats.beginArray().value(270.0f).value(1856.25f).value(7).endArray();
    EXPECT_EQ(floats.text(), "[270,1856.25,7]");
}
