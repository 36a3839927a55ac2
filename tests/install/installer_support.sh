# Shared by the installer tests (sourced after x11_session.sh, with BUILD_DIR SOURCE_DIR as
# the script's arguments): this build's installer, a private work folder, and newer versions.
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
version="$(tr -d ' \t\r\n' <"$src/VERSION")"
installer="$build/lumora-setup-$version.run"
work="$(mktemp -d)"
[ -x "$installer" ] || { echo "FEIL fant ikke $installer (bygg med cmake --build build)"; exit 1; }

# The next version: the last number raised by one.
raise() { awk -F. -v OFS=. '{ $NF = $NF + 1; print }' <<<"$1"; }
# newer_installer VERSION FILE: this build's installer, the same files, as VERSION.
newer_installer() {
  bash "$src/scripts/make-installer.sh" --from "$installer" --version "$1" --out "$2" >/dev/null ||
    { echo "FEIL kunne ikke lage installasjonsfilen for $1"; exit 1; }
}
