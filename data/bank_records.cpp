/*
 * Copies records out of the caller's list; ALL skips the comparison, which would keep only records
 * whose own type is ALL.
 */
#include "data/bank_records.h"

namespace Quinterra {

TransactionDataFiltered::TransactionDataFiltered(const std::vector<TransactionData>& transactions,
                                                 TransactionData::Type type) {
    if (type == TransactionData::Type::ALL) {
        items = transactions;
        return;
    }
    for (const TransactionData& transaction : transactions) {
        if (transaction.type == type) items.push_back(transaction);
    }
}

}  // namespace Quinterra
