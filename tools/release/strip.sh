#!/bin/sh
# The strip of the release's Linux programs, as Debian's dh_strip strips a program: the symbols
# and the compilers' .comment and .note sections, which nothing reads.
exec strip --remove-section=.comment --remove-section=.note "$@"
