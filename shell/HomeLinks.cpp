/*
 * Holds the one shared copy of the links; setting replaces them all.
 */
#include "shell/HomeLinks.h"

namespace {

HomeLinks gLinks;

} // namespace

void SetHomeLinks(const HomeLinks& links) {
    gLinks = links;
}

const HomeLinks& GetHomeLinks() {
    return gLinks;
}
