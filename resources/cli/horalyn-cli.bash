# Bash completion of horalyn-cli: its commands, each command's options, and the project paths the
# command itself lists, so a path is completed from the data it will act on.
_horalyn_cli() {
    local current previous command data i
    current=${COMP_WORDS[COMP_CWORD]}
    previous=${COMP_WORDS[COMP_CWORD-1]}
    command=
    data=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --data) data=(--data "${COMP_WORDS[i+1]}"); ((i++)) ;;
            -*) ;;
            *) [[ -z $command ]] && command=${COMP_WORDS[i]} ;;
        esac
    done
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "status start pause resume stop add clients projects report export backup --data --help --version" -- "$current"))
        return
    fi
    case $previous in
        --data|--to|-o|--output) [[ $command != report || $previous != --to ]] && { COMPREPLY=($(compgen -f -- "$current")); return; } ;;
        --format)
            case $command in
                report) COMPREPLY=($(compgen -W "text csv json" -- "$current")) ;;
                export) COMPREPLY=($(compgen -W "html docx xlsx txt rtf csv tsv dif slk" -- "$current")) ;;
                *) COMPREPLY=($(compgen -W "text json" -- "$current")) ;;
            esac
            return ;;
        --by) COMPREPLY=($(compgen -W "client project day week" -- "$current")); return ;;
        --billable) [[ $command == add ]] && { COMPREPLY=($(compgen -W "yes no" -- "$current")); return; } ;;
        --client)
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$(horalyn-cli clients "${data[@]}" 2>/dev/null)" -- "$current"))
            return ;;
    esac
    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$(horalyn-cli "$command" --help 2>/dev/null | grep -o -- '--[a-z-]*' | sort -u)" -- "$current"))
        return
    fi
    case $command in
        start|add)
            # Paths hold blanks: one candidate a line, quoted as the shell needs.
            local IFS=$'\n' path
            COMPREPLY=()
            while IFS= read -r path; do
                [[ $path == "$current"* ]] && COMPREPLY+=("$(printf '%q' "$path")")
            done < <(horalyn-cli projects "${data[@]}" 2>/dev/null)
            ;;
        export) COMPREPLY=($(compgen -W "clients projects timesheets accounts vehicles" -- "$current")) ;;
    esac
}
complete -F _horalyn_cli horalyn-cli
