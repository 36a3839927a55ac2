// Fixed expressions of frequent headwords, written for pupils in plain Bokmål.

export interface Idiom {
  phrase: string;
  meaning: string;
  example?: string;
}

/** Headword → its idioms. The key order is the search order of `collectIdioms`. */
export const IDIOM_TABLE: Readonly<Record<string, readonly Idiom[]>> = {
  is: [
    { phrase: 'Å bryte isen', meaning: 'Å få i gang en samtale, så stemningen blir mindre stiv.', example: 'Læreren brøt isen med en morsom historie.' },
    { phrase: 'Å ha is i magen', meaning: 'Å holde seg rolig og ikke forhaste seg.', example: 'Keeperen hadde is i magen da straffesparket kom.' },
  ],
  katt: [
    { phrase: 'Å gå som katten rundt den varme grøten', meaning: 'Å unngå å snakke om det saken egentlig gjelder.', example: 'Han gikk som katten rundt den varme grøten i stedet for å si unnskyld.' },
    { phrase: 'Å kjøpe katta i sekken', meaning: 'Å kjøpe noe uten å se nøye på det først, og bli lurt.', example: 'Sjekk sykkelen før du betaler, så du ikke kjøper katta i sekken.' },
  ],
  skole: [
    { phrase: 'Å gå den harde skole', meaning: 'Å lære noe gjennom vanskelige erfaringer.', example: 'Hun gikk den harde skole da hun startet sin egen bedrift.' },
    { phrase: 'Å skulke skolen', meaning: 'Å være borte fra skolen uten lov.', example: 'Han fikk anmerkning fordi han skulket skolen.' },
  ],
  bok: [
    { phrase: 'Å være en åpen bok', meaning: 'Å vise tydelig hva man tenker og føler.', example: 'Lillebroren min er en åpen bok.' },
    { phrase: 'Etter boka', meaning: 'Slik det skal gjøres, helt etter reglene.', example: 'Hun løste oppgaven helt etter boka.' },
  ],
  ord: [
    { phrase: 'Å holde ord', meaning: 'Å gjennomføre det man har lovet; være til å stole på.', example: 'En god venn holder alltid ord.' },
    { phrase: 'Å få det siste ordet', meaning: 'Å være den som sier noe til slutt i en diskusjon.', example: 'Søsteren min vil alltid ha det siste ordet.' },
  ],
  tid: [
    { phrase: 'Å ta seg god tid', meaning: 'Å ikke stresse, men bruke den tiden man trenger.', example: 'Ta deg god tid på prøven.' },
    { phrase: 'Tiden flyr', meaning: 'Tiden går fortere enn man tror.', example: 'Tiden flyr når vi har det gøy.' },
  ],
  hånd: [
    { phrase: 'Å gi noen en hånd', meaning: 'Å hjelpe noen.', example: 'Kan du gi meg en hånd med å bære bordet?' },
    { phrase: 'Å gå hånd i hånd', meaning: 'Å høre sammen eller skje samtidig.', example: 'Lesing og skriving går hånd i hånd.' },
  ],
  hode: [
    { phrase: 'Å holde hodet kaldt', meaning: 'Å tenke klart og være rolig når noe er vanskelig.', example: 'Hold hodet kaldt selv om oppgaven er vanskelig.' },
    { phrase: 'Å få noe inn i hodet', meaning: 'Å forstå eller huske noe.', example: 'Endelig fikk jeg gangetabellen inn i hodet.' },
  ],
  hjerte: [
    { phrase: 'Å ha hjertet på rett sted', meaning: 'Å være snill og ville andre vel.', example: 'Bestemor har hjertet på rett sted.' },
    { phrase: 'Å lette sitt hjerte', meaning: 'Å fortelle noen om noe som plager en.', example: 'Det hjalp å lette sitt hjerte for en venn.' },
  ],
  vann: [
    { phrase: 'Å holde hodet over vannet', meaning: 'Å så vidt klare seg.', example: 'Med mange lekser holdt han så vidt hodet over vannet.' },
    { phrase: 'Som fisken i vannet', meaning: 'Å trives godt og føle seg hjemme.', example: 'På fotballbanen er hun som fisken i vannet.' },
  ],
  arbeid: [
    { phrase: 'Mange hender gjør arbeidet lett', meaning: 'Når mange hjelper til, går jobben fortere.', example: 'Vi ryddet klasserommet sammen, for mange hender gjør arbeidet lett.' },
  ],
  eksamen: [{ phrase: 'Å stå til eksamen', meaning: 'Å bestå eksamen.', example: 'Hun øvde mye og sto til eksamen.' }],
  språk: [{ phrase: 'Å snakke samme språk', meaning: 'Å forstå hverandre godt og være enige.', example: 'Treneren og spillerne snakker samme språk.' }],
  venn: [{ phrase: 'En venn i nøden', meaning: 'En venn som hjelper når det er vanskelig.', example: 'En venn i nøden er en sann venn.' }],
};

/** The table's idioms of the word, else up to 3 idioms (in table order) whose phrase contains it. */
export function collectIdioms(entry: { word: string }): Idiom[] {
  const w = entry.word.trim().toLowerCase();
  if (Object.hasOwn(IDIOM_TABLE, w)) return [...IDIOM_TABLE[w]];
  return Object.values(IDIOM_TABLE)
    .flat()
    .filter((i) => i.phrase.toLowerCase().includes(w))
    .slice(0, 3);
}
