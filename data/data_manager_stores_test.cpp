// What the sign-in's reads store in the data hub beside the cached records' own operations.
#include <gtest/gtest.h>

#include "app/testing/hub_fixture.h"
#include "data/data_manager.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

TEST_F(HubTest, TheDefaultsChangeOnlyTheHeldWalletsWinAmount) {
    DataManager& data = StartHub();
    data.SetDefault({3.5f});
    EXPECT_EQ(data.GetWalletData(), nullptr);  // nothing is made for it

    WalletData wallet;
    wallet.winAmount = 1;
    wallet.payments.emplace_back();
    data.SetWalletData(wallet, false);
    data.SetDefault({3.5f});
    ASSERT_NE(data.GetWalletData(), nullptr);
    EXPECT_EQ(data.GetWalletData()->winAmount, 3.5f);
    EXPECT_EQ(data.GetWalletData()->payments.size(), 1u);
}

}  // namespace
}  // namespace orvel::testing
