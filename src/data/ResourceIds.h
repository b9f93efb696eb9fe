#pragma once
// The resource ids of the wallet (rows of the "resources" table).
namespace resource {
constexpr int kCoins = 1;
constexpr int kBucks = 2;
constexpr int kPrestige = 101;
constexpr int kTapDamage = 102;
constexpr int kDps = 103;
constexpr int kLifetimePrestige = 105;
constexpr int kMana = 106;
}  // namespace resource
