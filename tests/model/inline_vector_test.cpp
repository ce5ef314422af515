// The small-buffer sequence behind the clue lines.
#include "model/inline_vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Item {
    int key = 0;
    int tag = 0;
    bool operator==(const Item&) const = default;
};

using Small = InlineVector<Item, 4>;

// A container holding items {i, i * 10} for i in 0..n-1.
Small filled(int n) {
    Small v;
    for (int i = 0; i < n; ++i) {
        v.push_back(Item{i, i * 10});
    }
    return v;
}

std::vector<Item> items(const Small& v) {
    return std::vector<Item>(v.begin(), v.end());
}

TEST(InlineVector, GrowsPastTheInlineBufferKeepingOrder) {
    Small v;
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.capacity(), 4u);
    const Item* inlineData = v.data();
    std::vector<Item> expected;
    std::vector<size_t> capacities;
    for (int i = 0; i < 40; ++i) {
        // Pushing an element of the container itself must survive the block moving.
        if (i == 4 || i == 8) {
            v.push_back(v.front());
            expected.push_back(expected.front());
        } else {
            v.emplace_back(i, -i);
            expected.push_back(Item{i, -i});
        }
        if (capacities.empty() || capacities.back() != v.capacity()) {
            capacities.push_back(v.capacity());
        }
        if (i < 4) {
            EXPECT_EQ(v.data(), inlineData);
        }
    }
    EXPECT_NE(v.data(), inlineData);
    EXPECT_EQ(capacities, (std::vector<size_t>{4, 8, 16, 32, 64}));
    EXPECT_EQ(items(v), expected);
    EXPECT_EQ(v.front(), expected.front());
    EXPECT_EQ(v.back(), expected.back());
    v.pop_back();
    EXPECT_EQ(v.size(), 39u);
    EXPECT_EQ(v.back(), expected[38]);
}

// Copies and moves from an inline and from a heap source.
TEST(InlineVector, CopyAndMoveFromInlineAndHeapSources) {
    for (int n : {0, 3, 4, 5, 17}) {
        SCOPED_TRACE(n);
        const Small source = filled(n);
        const bool onHeap = n > 4;

        Small copy(source);
        EXPECT_EQ(copy, source);
        EXPECT_NE(copy.data(), source.data());

        Small assigned = filled(9);  // heap target, big enough: its block is reused
        assigned = source;
        EXPECT_EQ(assigned, source);
        Small small = filled(1);  // inline target
        small = source;
        EXPECT_EQ(small, source);

        Small from = source;
        const Item* block = from.data();
        Small moved(std::move(from));
        EXPECT_EQ(moved, source);
        EXPECT_EQ(moved.data() == block, onHeap);  // a heap block is stolen, not copied
        EXPECT_TRUE(from.empty());
        EXPECT_EQ(from.capacity(), 4u);
        from.push_back(Item{7, 7});  // the moved-from container is usable
        EXPECT_EQ(items(from), (std::vector<Item>{{7, 7}}));

        Small target = filled(6);
        block = moved.data();
        target = std::move(moved);
        EXPECT_EQ(target, source);
        EXPECT_EQ(target.data() == block, onHeap);
        EXPECT_TRUE(moved.empty());
        moved = filled(6);
        EXPECT_EQ(moved, filled(6));

        Small& self = target;
        target = std::move(self);  // self-assignment keeps the values
        EXPECT_EQ(target, source);
        target = self;
        EXPECT_EQ(target, source);
    }
}

TEST(InlineVector, ClearReserveAndResize) {
    Small v = filled(10);
    const size_t capacity = v.capacity();
    const Item* block = v.data();
    v.clear();
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.capacity(), capacity);
    for (int i = 0; i < 10; ++i) {
        v.push_back(Item{i, i * 10});
    }
    EXPECT_EQ(v.data(), block);  // refilled without a new block
    EXPECT_EQ(v, filled(10));

    Small r = filled(2);
    r.reserve(3);  // within the inline buffer: nothing moves
    EXPECT_EQ(r.capacity(), 4u);
    r.reserve(100);
    EXPECT_EQ(r.capacity(), 100u);
    EXPECT_EQ(r, filled(2));

    Small s = filled(3);
    s.resize(6);  // new places take the default value
    EXPECT_EQ(items(s), (std::vector<Item>{{0, 0}, {1, 10}, {2, 20}, {}, {}, {}}));
    s.resize(8, s[1]);
    EXPECT_EQ(s.size(), 8u);
    EXPECT_EQ(s[7], (Item{1, 10}));
    s.resize(2);
    EXPECT_EQ(s, filled(2));
}

TEST(InlineVector, EqualityComparesSizeAndValues) {
    const Small base{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    EXPECT_EQ(base.size(), 5u);
    EXPECT_TRUE(base == Small(base));
    EXPECT_FALSE(base == (Small{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_FALSE(base == (Small{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}}));
    Small shrunk = base;  // equal values in a heap block and in the inline buffer
    shrunk.pop_back();
    EXPECT_TRUE(shrunk == (Small{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_TRUE(Small() == Small{});
}

TEST(InlineVector, StableSortKeepsTiesInOrder) {
    for (int n : {4, 12}) {  // inline and heap
        Small v;
        for (int i = 0; i < n; ++i) {
            v.push_back(Item{(i * 7) % 3, i});
        }
        std::vector<Item> expected = items(v);
        const auto byKey = [](const Item& a, const Item& b) { return a.key > b.key; };
        std::stable_sort(v.begin(), v.end(), byKey);
        std::stable_sort(expected.begin(), expected.end(), byKey);
        EXPECT_EQ(items(v), expected) << n;
    }
}

// Bulk assignment: the caller writes the values in place, within the inline buffer, past it,
// and back to fewer values in the same block.
TEST(InlineVector, AssignForOverwriteSizesForTheCaller) {
    const Small source = filled(10);
    Small v = filled(2);
    const struct {
        int n;
        size_t capacity;
    } steps[] = {{3, 4}, {10, 10}, {2, 10}, {0, 10}};
    for (const auto& step : steps) {
        Item* to = v.assignForOverwrite(step.n);
        EXPECT_EQ(to, v.data());
        std::copy(source.end() - step.n, source.end(), to);
        EXPECT_EQ(items(v), std::vector<Item>(source.end() - step.n, source.end())) << step.n;
        EXPECT_EQ(v.capacity(), step.capacity) << step.n;
    }
}

}  // namespace
