#!/usr/bin/env bash
# Fails when a game folder includes a header of a folder its library may not
# use. Arguments: the source root, then one FOLDER=USED,USED,... per game
# folder, as the top CMakeLists declares them. Every game folder may include
# the platform seam (platform/platform.h and the files.h and keys.h it
# includes) and nothing else under platform/.
set -u
root=$1
shift
status=0
for layer in "$@"; do
  folder=${layer%%=*}
  allowed=" $folder ${layer#*=} "
  allowed=${allowed//,/ }
  while IFS= read -r hit; do
    file=${hit%%:*}
    header=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$hit")
    top=${header%%/*}
    [ "$top" = "$header" ] && continue  # a header beside the file
    if [ "$top" = platform ]; then
      case $header in
        platform/platform.h | platform/files.h | platform/keys.h) continue ;;
      esac
      echo "$file: includes $header, behind the platform seam"
      status=1
    elif [[ $allowed != *" $top "* ]]; then
      echo "$file: includes $header, but $folder/ may use only:${allowed}"
      status=1
    fi
  done < <(grep -rnE '#[[:space:]]*include[[:space:]]*"' "$root/src/$folder" --include='*.h' --include='*.cpp')
done
[ $status -eq 0 ] && echo "every game folder includes only what its library may use"
exit $status
