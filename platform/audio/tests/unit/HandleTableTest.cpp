#include "HandleTable.h"

#include <gtest/gtest.h>

using tla::HandleTable;

TEST(HandleTable, FreedAndUnknownHandlesFindNothing)
{
    HandleTable<int> table;
    std::uint32_t handle = table.add(std::make_shared<int>(7));
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(*table.find(handle), 7);
    EXPECT_EQ(table.find(0), nullptr);
    EXPECT_EQ(table.find(handle + 1), nullptr);
    EXPECT_EQ(table.find(0xFFFFFFFFu), nullptr);
    EXPECT_NE(table.remove(handle), nullptr);
    EXPECT_EQ(table.find(handle), nullptr);
    EXPECT_EQ(table.remove(handle), nullptr); // a second free is harmless
}

TEST(HandleTable, AReusedSlotGetsANewGeneration)
{
    HandleTable<int> table;
    std::uint32_t first = table.add(std::make_shared<int>(1));
    table.remove(first);
    std::uint32_t second = table.add(std::make_shared<int>(2));
    EXPECT_EQ(first & HandleTable<int>::kSlotMask, second & HandleTable<int>::kSlotMask);
    EXPECT_NE(first, second);
    EXPECT_EQ(table.find(first), nullptr);
    EXPECT_EQ(*table.find(second), 2);
}

TEST(HandleTable, GenerationWrapsWithoutEverMakingHandleZeroOrReusingTheLastOne)
{
    HandleTable<int> table;
    std::uint32_t previous = 0;
    for (int round = 0; round < 70000; ++round) {
        std::uint32_t handle = table.add(std::make_shared<int>(round));
        ASSERT_NE(handle, 0u);
        ASSERT_NE(handle, previous);
        ASSERT_EQ(handle >> HandleTable<int>::kSlotBits == 0, false);
        table.remove(handle);
        previous = handle;
    }
}

TEST(HandleTable, RemoveAllEmptiesTheTable)
{
    HandleTable<int> table;
    std::uint32_t a = table.add(std::make_shared<int>(1));
    std::uint32_t b = table.add(std::make_shared<int>(2));
    EXPECT_EQ(table.removeAll().size(), 2u);
    EXPECT_EQ(table.find(a), nullptr);
    EXPECT_EQ(table.find(b), nullptr);
    EXPECT_TRUE(table.all().empty());
}
