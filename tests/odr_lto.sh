#!/usr/bin/env bash
# One-definition-rule check. Link-time optimisation is where GCC sees every translation unit together:
# there it compares the classes that share a name (-Wodr, e.g. two different global `struct X` both used
# in std::optional<X>) and the symbols that share a name (-Wlto-type-mismatch, e.g. `int n` defined and
# `extern long n` used). Both are on by default with -flto but only warn, so they are made errors here,
# and the output is searched too in case some such warning is not an error.
# It sees only what reaches the program's links: the launcher and each of its two modules, the command
# line and the window, linked apart (not the tests, not unused library members, and not a clash between
# the command line and the window, which never share a process). It compares layouts, not code: two
# inline functions of one name with different bodies, or two classes that differ only in their member
# functions, pass unnoticed (tried with g++ 12).
#   odr_lto.sh BUILD_DIR SOURCE_DIR   (builds in BUILD_DIR/odr-lto, apart from the normal build)
set -euo pipefail
build=$1/odr-lto source_dir=$2
fail() { echo "FAIL: $*"; exit 1; }

flags="-flto=auto -Wodr -Werror=odr -Wlto-type-mismatch -Werror=lto-type-mismatch"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags" >/dev/null

# The diagnostics come from the links alone, so the program and its modules are always linked again,
# even when a previous run left them up to date.
find "$build" -type f \( -name signature-designer -o -name 'signature-designer-*.so' \) -delete
log=$build/odr-lto.log
status=0
cmake --build "$build" --target signature-designer >"$log" 2>&1 || status=$?

odr='violates the C\+\+ One Definition Rule|does not match original declaration|\[-W(error=)?(odr|lto-type-mismatch)\]'
if grep -Eq "$odr" "$log"; then
    grep -E -A3 "$odr" "$log"
    fail "one-definition-rule clash in the LTO link (full output: $log)"
fi
if [ "$status" -ne 0 ]; then
    tail -n 40 "$log"
    fail "the LTO build failed (full output: $log)"
fi
echo "OK: the LTO links of signature-designer and its modules report no one-definition-rule clash"
