#!/usr/bin/env bash
# The include rule of src/: each room includes only its own headers and those of the rooms
# below it: core at the bottom; net (downloads) on core alone; spellcheck, then db, beside it;
# then the other subsystems side by side (none of them includes another), then app; the
# adapters under platform/ may use every subsystem but never app; main.cpp ties it all
# together. Names each include that breaks the rule and exits non-zero.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/src"

grep -rHoE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' . |
  sed -E 's@^\./@@; s@:.*"([a-z_]+)/$@ \1@' | sort -u |
  awk '
    BEGIN {
      low["core"] = "core"; low["net"] = "core net"
      low["spellcheck"] = "core spellcheck"; low["db"] = "core spellcheck db"
      split("tts stt desktop updater exam", subs, " ")
      for (i in subs) low[subs[i]] = "core net spellcheck db " subs[i]
      low["app"] = "core net spellcheck db tts stt desktop updater exam app"
      low["platform"] = "core net spellcheck db tts stt desktop updater exam platform"
    }
    {
      file = $1; target = $2; room = file; sub(/\/.*/, "", room)
      if (room == file) next  # main.cpp
      if (index(" " low[room] " ", " " target " ")) next
      printf "src/%s inkluderer fra %s/, som %s/ ikke kan bruke\n", file, target, room > "/dev/stderr"
      bad = 1
    }
    END {
      if (!bad) print "Inkluderingsregelen holder for src/"
      exit bad
    }'
