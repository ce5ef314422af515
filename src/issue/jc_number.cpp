/*
 * Keeps one shared issue, built on first use and destroyed at normal program exit.
 */
#include "issue/jc_number.h"

JCNumber& JCNumber::instance() {
    static JCNumber number;
    return number;
}
