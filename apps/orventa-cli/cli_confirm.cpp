/*
 * Shows a plan of changes and turns --yes or a typed answer into a yes or no for the caller. Only
 * the listed spellings of yes count; an empty line or any other answer is a no.
 */
#include "cli_confirm.h"

#include "cli_options.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace orventa::cli {

bool ConfirmChange(const std::string &plan, bool yes) {
    std::printf("%s", plan.c_str());
    if (!plan.empty() && plan.back() != '\n') {
        std::printf("\n");
    }
    // Sent out before an error can go to stderr, so that the plan appears first.
    std::fflush(stdout);
    if (yes) {
        return true;
    }
    if (!::isatty(STDIN_FILENO)) {
        PrintError(
            "this changes the controller: add --yes to go ahead (stdin is not a terminal); nothing was "
            "changed");
        return false;
    }
    std::printf("Go ahead? [y/N] ");
    std::fflush(stdout);
    std::string answer;
    // End of input is treated like an empty answer.
    if (!std::getline(std::cin, answer)) {
        answer.clear();
    }
    if (answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes") {
        return true;
    }
    std::printf("Nothing was changed.\n");
    return false;
}

} // namespace orventa::cli
