#!/usr/bin/env bash
# The include rule of src/: each room includes only its own headers and those of the rooms
# below it: core, then spellcheck, then db, then the other subsystems side by side (none of
# them includes another), then app; the adapters under platform/ may use every subsystem but
# never app; main.cpp ties it all together. Names each include that breaks the rule and exits
# non-zero.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/src"

# Includes across subsystems that are still there, each with the move that ends it. Take a
# line out once its include is gone; the check then keeps it gone.
exceptions='
tts/commands.cpp exam     reads the exam browser flag through exam; the flag is on the state itself
tts/download.cpp updater  the curl fetcher and its net settings belong in a shared low room
stt/dictation.cpp tts     the checked download and the WAV helpers, likewise
'

grep -rHoE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' . |
  sed -E 's@^\./@@; s@:.*"([a-z_]+)/$@ \1@' | sort -u |
  awk -v exceptions="$exceptions" '
    BEGIN {
      n = split(exceptions, lines, "\n")
      for (i = 1; i <= n; i++) if (split(lines[i], f, " ") >= 2) { excused[f[1] " " f[2]] = 1; unused[f[1] " " f[2]] = 1 }
      low["core"] = "core"; low["spellcheck"] = "core spellcheck"; low["db"] = "core spellcheck db"
      split("tts stt desktop updater exam", subs, " ")
      for (i in subs) low[subs[i]] = "core spellcheck db " subs[i]
      low["app"] = "core spellcheck db tts stt desktop updater exam app"
      low["platform"] = "core spellcheck db tts stt desktop updater exam platform"
    }
    {
      file = $1; target = $2; room = file; sub(/\/.*/, "", room)
      if (room == file) next  # main.cpp
      if (index(" " low[room] " ", " " target " ")) next
      if ((file " " target) in excused) { delete unused[file " " target]; next }
      printf "src/%s inkluderer fra %s/, som %s/ ikke kan bruke\n", file, target, room > "/dev/stderr"
      bad = 1
    }
    END {
      for (k in unused) { split(k, f, " "); printf "Unntaket %s -> %s/ trengs ikke lenger: ta det ut av listen\n", f[1], f[2] > "/dev/stderr"; bad = 1 }
      if (!bad) print "Inkluderingsregelen holder for src/"
      exit bad
    }'
