// The common little words of Spanish and English, folded (lower case, no accents) as words are
// compared: articles, pronouns, prepositions, conjunctions and the most frequent auxiliaries.
// They carry no topic, so the list of most used words leaves them out.

const SPANISH = `a al algo algun alguna algunas alguno algunos ante antes aqui asi aun bien cada como con contra cual
cuando de del desde donde dos e el ella ellas ello ellos en entre era eran eres es esa esas ese eso esos esta estaba
estan estar estas este esto estos estoy fue fueron fui ha habia han has hasta hay he la las le les lo los mas me mi mia
mis mio muy nada ni no nos nosotros o os otra otro para pero poco por porque que quien se sea ser si sin sobre son soy
su sus tambien tan te ti tiene tienes todo todos tu tus un una unas uno unos va vas y ya yo`;

const ENGLISH = `a about after all also am an and any are as at be been before but by can could did do does dont for
from had has have he her hers him his how i if im in into is it its just me my no not of on or our out she so than
that the their them then there these they this those to too up us was we were what when where which who will with
would you your yours i'm it's don't can't that's i'll you're didn't i've let's isn't what's there's he's she's
we're they're won't`;

export const STOP_WORDS: ReadonlySet<string> = new Set(`${SPANISH} ${ENGLISH}`.split(/\s+/));
