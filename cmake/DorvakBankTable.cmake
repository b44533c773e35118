# cmake -DTABLES="FR.tsv;MC.tsv" -DOUTPUT=BankTable.inc -P DorvakBankTable.cmake: turns the
# bank lists (one file a country, named by its code) into sorted arrays that the program
# searches as they are, with nothing parsed or allocated when it runs. Fails on a line it
# cannot read, so that a broken list never builds.
set(records "")
set(names "")
set(name_bytes 0)
set(bics "")
set(bic_count 0)
set(holders "")
set(date "")
set(index 0)

foreach(table IN LISTS TABLES)
    get_filename_component(country "${table}" NAME_WE)
    if(NOT country MATCHES "^[A-Z][A-Z]$")
        message(FATAL_ERROR "${table} : le nom d'une liste est le code de son pays (FR.tsv)")
    endif()
    string(SUBSTRING "${country}" 0 1 first)
    string(SUBSTRING "${country}" 1 1 second)
    string(HEX "${first}" first)
    string(HEX "${second}" second)
    math(EXPR country_key "((0x${first} - 65) * 26 + 0x${second} - 65) * 100000")

    file(STRINGS "${table}" lines ENCODING UTF-8)
    set(table_date "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^# date: ([0-9][0-9][0-9][0-9]-[0-9][0-9])$")
            set(table_date "${CMAKE_MATCH_1}")
            continue()
        endif()
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        endif()
        if(NOT line MATCHES "^([0-9][0-9][0-9][0-9][0-9])\t([A-Z0-9 ]*)\t([^\t\\\\]+)(\t(delisted))?$")
            message(FATAL_ERROR "${table} : ligne illisible : ${line}")
        endif()
        set(code "${CMAKE_MATCH_1}")
        set(bic_list "${CMAKE_MATCH_2}")
        set(name "${CMAKE_MATCH_3}")
        set(delisted 0)
        set(delisted_text false)
        if(CMAKE_MATCH_5)
            set(delisted 1)
            set(delisted_text true)
        endif()
        string(LENGTH "${name}" length)
        if(length GREATER 255)
            message(FATAL_ERROR "${table} : nom de plus de 255 octets : ${name}")
        endif()
        string(REGEX REPLACE "^0+([0-9])" "\\1" number "${code}")
        math(EXPR key "${country_key} + ${number}")

        set(first_bic ${bic_count})
        set(own 1)
        string(REPLACE " " ";" bic_list "${bic_list}")
        set(this_count 0)
        foreach(bic IN LISTS bic_list)
            if(NOT bic MATCHES "^[A-Z][A-Z][A-Z][A-Z][A-Z][A-Z][A-Z0-9][A-Z0-9]([A-Z0-9][A-Z0-9][A-Z0-9])?$")
                message(FATAL_ERROR "${table} : BIC illisible : ${bic}")
            endif()
            string(APPEND bics "    {\"${bic}\"},\n")
            string(SUBSTRING "${bic}" 0 8 bic8)
            # A BIC's holders: listed codes before delisted ones; among each, the bank whose
            # own BIC it is, head office (8 characters) before a branch, then the others.
            string(LENGTH "${bic}" bic_length)
            if(own AND bic_length EQUAL 8)
                set(rank 0)
            elseif(own)
                set(rank 1)
            else()
                set(rank 2)
            endif()
            math(EXPR rank "${delisted} * 3 + ${rank}")
            string(LENGTH "${index}" digits)
            math(EXPR digits "6 - ${digits}")
            string(REPEAT "0" ${digits} padding)
            list(APPEND holders "${bic8}|${rank}|${padding}${index}")
            set(own 0)
            math(EXPR bic_count "${bic_count} + 1")
            math(EXPR this_count "${this_count} + 1")
        endforeach()

        string(REPLACE "\"" "\\\"" quoted "${name}")
        string(APPEND names "    \"${quoted}\"\n")
        list(APPEND records
             "${key}|    {${key}, \"${country}\", \"${code}\", ${name_bytes}, ${first_bic}, ${length}, ${this_count}, ${delisted_text}},")
        math(EXPR name_bytes "${name_bytes} + ${length}")
        math(EXPR index "${index} + 1")
    endforeach()
    if(table_date STREQUAL "")
        message(FATAL_ERROR "${table} : pas de ligne « # date: AAAA-MM »")
    endif()
    # The oldest list's date is the date of them all.
    if(date STREQUAL "" OR table_date STRLESS date)
        set(date "${table_date}")
    endif()
endforeach()

# Records by key; a key twice is a code listed twice.
set(sorted_records "")
foreach(record IN LISTS records)
    string(REGEX MATCH "^[0-9]+" key "${record}")
    string(LENGTH "${key}" digits)
    math(EXPR digits "10 - ${digits}")
    string(REPEAT "0" ${digits} padding)
    list(APPEND sorted_records "${padding}${record}")
endforeach()
list(SORT sorted_records)
set(body "")
set(previous "")
set(positions "")
foreach(record IN LISTS sorted_records)
    string(REGEX MATCH "^[0-9]+" key "${record}")
    if(key STREQUAL previous)
        message(FATAL_ERROR "code banque en double : ${key}")
    endif()
    set(previous "${key}")
    string(REGEX REPLACE "^[0-9]+\\|" "" line "${record}")
    string(APPEND body "${line}\n")
endforeach()

# Holders refer to records in the files' order; the records are searched in the keys' order.
set(order "")
foreach(record IN LISTS records)
    string(REGEX MATCH "^[0-9]+" key "${record}")
    list(APPEND order "${key}")
endforeach()
set(sorted_keys "")
foreach(record IN LISTS sorted_records)
    string(REGEX MATCH "\\|    {([0-9]+)," match "${record}")
    list(APPEND sorted_keys "${CMAKE_MATCH_1}")
endforeach()
list(SORT holders)
set(holder_lines "")
foreach(holder IN LISTS holders)
    string(REPLACE "|" ";" parts "${holder}")
    list(GET parts 0 bic8)
    list(GET parts 2 at)
    math(EXPR at "${at}")
    list(GET order ${at} key)
    list(FIND sorted_keys "${key}" position)
    string(APPEND holder_lines "    {\"${bic8}\", ${position}},\n")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Made from the bank lists by DorvakBankTable.cmake: edit the lists.
inline constexpr std::string_view ListDate = \"${date}\";

// Every bank's name, one after the other.
inline constexpr char Names[] =
${names}    \"\";

inline constexpr BicText Bics[] = {
${bics}};

// By country, then code.
inline constexpr BankRecord Records[] = {
${body}};

// Each BIC's first eight characters, with the banks that have it.
inline constexpr BicHolder Holders[] = {
${holder_lines}};
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
