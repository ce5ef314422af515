/*
 * Pins down what the xa3ap constructor writes over the cells it is given. A filled cell becomes
 * its colour times 16 plus a number from 0 to 8; a blank one becomes 1 plus its count of filled
 * neighbours, diagonals included, or a drawn digit from 1 to 8 when it has none.
 */
#include "solver/xa3ap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "solver/x3_random.h"

namespace {

TEST(Xa3ap, SingleCellAndItsNeighbours) {
    std::vector<uint32_t> cells(25, 0);
    cells[12] = 3;  // (2, 2) of a 5 x 5 grid
    xa3ap engine(5, cells);
    EXPECT_EQ(cells[12], 48u);
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 3; ++x) {
            if (x != 2 || y != 2) {
                EXPECT_EQ(cells[x + y * 5], 2u) << x << "," << y;
            }
        }
    }
    for (int i : {0, 4, 20, 24}) {
        EXPECT_GE(cells[i], 1u);
        EXPECT_LE(cells[i], 8u);
    }
}

TEST(Xa3ap, TwoNeighboursSeeEachOther) {
    std::vector<uint32_t> cells(12, 0);  // 4 x 3
    cells[5] = 1;
    cells[6] = 1;
    xa3ap engine(4, cells);
    // One of the pair gets 16 + 0 and the other 16 + 1; min and max leave open which.
    EXPECT_EQ(std::min(cells[5], cells[6]), 16u);
    EXPECT_EQ(std::max(cells[5], cells[6]), 17u);
    EXPECT_EQ(cells[1], 3u);  // above both
    EXPECT_EQ(cells[0], 2u);
    EXPECT_EQ(cells[4], 2u);
    EXPECT_TRUE(engine.queue.empty());
}

TEST(Xa3ap, SameLayoutEveryTimeAndTheSequenceGoesOn) {
    std::vector<uint32_t> picture(30 * 20);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<uint32_t>((i * 7919 % 13) < 6 ? (i % 3) + 1 : 0);
    }
    std::vector<uint32_t> first = picture;
    xa3ap one(30, first);
    // This draw moves the shared sequence on, so the second engine can match only if its
    // constructor restarts it.
    const int32_t nextAfterFirst = X3Random::next();
    std::vector<uint32_t> second = picture;
    xa3ap two(30, second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(X3Random::next(), nextAfterFirst);
    for (size_t i = 0; i < picture.size(); ++i) {
        if (picture[i] != 0) {
            EXPECT_EQ(first[i] >> 4, picture[i]);
            EXPECT_LE(first[i] & 15u, 8u);
        } else {
            EXPECT_GE(first[i], 1u);
            // Nine is a blank cell with all eight neighbours filled, 1 + 8.
            EXPECT_LE(first[i], 9u);
        }
    }
}

TEST(Xa3ap, EmptyPictureDrawsEveryDigit) {
    std::vector<uint32_t> cells(16, 0);
    std::vector<uint32_t> other(16, 0);
    xa3ap engine(4, cells);
    xa3ap again(4, other);
    EXPECT_EQ(cells, other);
    for (uint32_t v : cells) {
        EXPECT_GE(v, 1u);
        EXPECT_LE(v, 8u);
    }
    EXPECT_TRUE(xa3ap::isFree(1) && xa3ap::isFree(15));
    // 16 is colour 1 with a low part of 0, the smallest value of a filled cell.
    EXPECT_FALSE(xa3ap::isFree(0) || xa3ap::isFree(16));
}

TEST(Xa3ap, ZeroWidthLeavesTheCells) {
    std::vector<uint32_t> cells = {1, 2, 0};
    xa3ap engine(0, cells);
    EXPECT_EQ(engine.height, 0);
    EXPECT_EQ(cells, (std::vector<uint32_t>{1, 2, 0}));
}

}  // namespace
