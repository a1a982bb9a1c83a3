/*
 * Checks Result and Status through small functions that fail on odd or non-positive input. half
 * produces a failure, check hands it on as a Status, and quarter hands on failures from both a
 * Status and a Result. The tests compare the exact message text, so the wording built in these
 * functions is part of what they expect.
 */
#include "shared/core/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace outrigger::testing {
namespace {

Result<int> half(int value) {
    if (value % 2) return fail("odd: " + std::to_string(value));
    return value / 2;
}

Status check(int value) {
    auto halved = half(value);
    if (!halved) return halved.failure();
    return Status::success();
}

TEST(Result, CarriesTheValueOrTheMessage) {
    const auto good = half(8);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 4);
    EXPECT_EQ(good.error(), "");

    const auto bad = half(7);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "odd: 7");
}

TEST(Result, PassesAFailureOnAsAStatus) {
    EXPECT_TRUE(check(2).ok());
    const Status status = check(3);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error(), "odd: 3");
}

Status mustBePositive(int value) {
    if (value <= 0) return fail("not positive: " + std::to_string(value));
    return Status::success();
}

Result<int> quarter(int value) {
    if (Status checked = mustBePositive(value); !checked) return checked.failure();
    auto halved = half(value);
    if (!halved) return halved.failure();
    // Halving twice needs a multiple of 4: 6 becomes 3, and this second call fails with "odd: 3",
    // naming the halved number and not the input.
    return half(*halved);
}

TEST(Result, PassesAStatusFailureOnAsAResult) {
    EXPECT_EQ(*quarter(8), 2);
    EXPECT_EQ(quarter(-4).error(), "not positive: -4");
    EXPECT_EQ(quarter(6).error(), "odd: 3");
    // A success passes on nothing: its failure carries no message.
    EXPECT_EQ(mustBePositive(1).failure().message, "");
}

TEST(Result, HoldsMoveOnlyValuesAndStrings) {
    Result<std::unique_ptr<int>> owned(std::make_unique<int>(5));
    ASSERT_TRUE(owned);
    // A unique_ptr cannot be copied, so value() is called on an rvalue to move the pointer out.
    std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 5);

    // A string value and a string message must not be confused.
    Result<std::string> text(std::string("value"));
    EXPECT_TRUE(text.ok());
    EXPECT_EQ(*text, "value");
    Result<std::string> problem(fail("message"));
    EXPECT_FALSE(problem.ok());
    EXPECT_EQ(problem.error(), "message");
}

}  // namespace
}  // namespace outrigger::testing
