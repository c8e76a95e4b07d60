#!/usr/bin/env bash
# The size of a Windows program on disk, section by section: the headers, then each section's
# bytes in the file (padded to the file alignment) beside its used size; fails when the file is
# larger than LIMIT bytes. Sections without contents (.bss) take no bytes in the file.
# Usage: exe_size.sh PROGRAM.exe LIMIT. Exit 0 within the limit, 1 over it or unreadable,
# 77 skipped when mingw-w64's objdump is not installed.
set -euo pipefail

exe=${1:?usage: exe_size.sh PROGRAM.exe LIMIT}
limit=${2:?usage: exe_size.sh PROGRAM.exe LIMIT}
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || {
    echo "exe-size: SKIP: $objdump is not installed (scripts/deps test installs it)"
    exit 77
}
[ -f "$exe" ] || {
    echo "exe-size: FAIL: no program at $exe" >&2
    exit 1
}
size=$(stat -c %s "$exe")

# objdump -h gives each section on two lines: index, name, used size, addresses, file offset;
# then its flags. A section with contents owns the file from its offset to the next one's.
names=() used=() offsets=()
while read -r index name bytes _ _ offset _ && read -r flags; do
    [[ $index =~ ^[0-9]+$ && $flags == *CONTENTS* ]] || continue
    names+=("$name") used+=($((16#$bytes))) offsets+=($((16#$offset)))
done < <("$objdump" -h "$exe" | sed -n '/^Idx/,$p' | tail -n +2)
((${#names[@]})) || {
    echo "exe-size: FAIL: no sections in $exe" >&2
    exit 1
}
printf '%-10s %8s %8s\n' section file used headers "${offsets[0]}" ''
for i in "${!names[@]}"; do
    end=${offsets[i + 1]:-$size}
    printf '%-10s %8d %8d\n' "${names[i]}" $((end - offsets[i])) "${used[i]}"
done
echo "exe-size: $(basename "$exe"): $size bytes, limit $limit"
((size <= limit)) || {
    echo "exe-size: FAIL: $exe is $((size - limit)) bytes over the limit" >&2
    exit 1
}
