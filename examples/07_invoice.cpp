// An invoice whose totals are computed from its lines and tax rate. Each total is recomputed once
// per change, after those it reads, before any observer runs, so the printed figures always agree;
// a batch changes several inputs with one recomputation and one announcement each.

#include <iostream>
#include <memory>
#include <string>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

using Cents = property::Property<int, property::NotifyingGS<int>>;

std::string money(int cents) {
    const std::string fraction = std::to_string(cents % 100);
    return std::to_string(cents / 100) + "." + (fraction.size() < 2 ? "0" : "") + fraction;
}

int main() {
    Cents price(1250);  // per item
    Cents quantity(2);
    Cents taxPercent(20);
    int taxRuns = 0;

    property::Computed subtotal([](int p, int q) { return p * q; }, price, quantity);
    property::Computed tax(
        [&taxRuns](int s, int t) {
            ++taxRuns;
            return s * t / 100;
        },
        subtotal, taxPercent);
    // A diamond: total reads subtotal directly and through tax.
    property::Computed total([](int s, int t) { return s + t; }, subtotal, tax);
    property::Computed summary(
        [](int s, int t, int all) { return money(s) + " + " + money(t) + " tax = " + money(all); },
        subtotal, tax, total);

    summary.onChange([&](const std::string& text) {
        std::cout << "  invoice: " << text
                  << " (total agrees: " << (total == subtotal + tax ? "yes" : "no") << ")\n";
    });
    std::cout << "invoice: " << summary << "\n";

    std::cout << "quantity = 3\n";
    quantity = 3;

    std::cout << "a batch: price = 1000, taxPercent = 10\n";
    taxRuns = 0;
    {
        property::Batch batch;
        price = 1000;
        taxPercent = 10;
        std::cout << "  inside the batch, total still reads " << money(total) << "\n";
    }
    std::cout << "  tax was computed " << taxRuns << " time(s)\n";

    std::cout << "a discount that goes away\n";
    auto discount = std::make_unique<Cents>(500);
    property::Computed toPay([](int all, int off) { return all - off; }, total, *discount);
    std::cout << "  to pay: " << money(toPay) << "\n";
    discount.reset();  // toPay keeps its last value and stops following total
    quantity = 1;
    std::cout << "  to pay after the discount went: " << money(toPay) << "\n";
}
