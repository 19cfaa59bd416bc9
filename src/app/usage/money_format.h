#pragma once
// Amounts of money in the interface language: the language's own currency
// pattern, with the symbol and number of decimals chosen here.

#include <QString>
#include <optional>

namespace tavro {

class AppLocalizations;

/// An amount in a currency (ISO 4217 code, any case): Canadian dollars and
/// the CFA francs have their own forms, other codes show the code itself as
/// the symbol with the currency's usual decimals.
QString formatMoney(const QString& currencyCode, const QString& localeName, double amount);
/// "$": no decimals for a whole amount, two otherwise.
QString formatCad(const QString& localeName, double amount);
/// "FCFA", no decimals.
QString formatXaf(const QString& localeName, double amount);
/// "—" without an amount.
QString formatMoneyOrDash(const AppLocalizations& l10n, std::optional<double> amount, const QString& currencyCode);
/// The usual number of decimals of an ISO 4217 currency (2 when unknown).
int currencyDecimals(const QString& currencyCode);

}  // namespace tavro
