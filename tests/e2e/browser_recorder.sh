#!/usr/bin/env bash
# Wine's browser launcher runs this in place of a browser during the
# end-to-end runs: it only records the address, in the file that
# VEKO_LINK_LOG names (nothing when unset).
[ -n "${VEKO_LINK_LOG:-}" ] && printf '%s\n' "$*" >>"$VEKO_LINK_LOG"
exit 0
